/*
 * Mirrors a queue's state into one pollable descriptor. Fd builds the epoll set, and Update then
 * moves the eventfd and timerfd to the wanted state, using eventSet_ and armed_ to skip system
 * calls when nothing changed. Until Fd has succeeded, Update does nothing.
 */
#include "messages/queue_wake.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace winlayer {
namespace {

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool AddToSet(int epoll, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

}  // namespace

QueueWake::~QueueWake() {
  CloseIfOpen(epoll_);
  CloseIfOpen(event_);
  CloseIfOpen(timer_);
}

// Creation is all or nothing: a failure closes whatever was opened and leaves -1 behind, so a
// later call tries again.
int QueueWake::Fd() {
  if (epoll_ >= 0) return epoll_;
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  event_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (epoll_ < 0 || event_ < 0 || timer_ < 0 || !AddToSet(epoll_, event_) || !AddToSet(epoll_, timer_)) {
    CloseIfOpen(epoll_);
    CloseIfOpen(event_);
    CloseIfOpen(timer_);
    return -1;
  }
  eventSet_ = false;
  armed_.reset();
  return epoll_;
}

void QueueWake::Update(bool messagesWaiting, std::optional<std::chrono::steady_clock::time_point> nextTimer) {
  if (epoll_ < 0) return;
  if (messagesWaiting != eventSet_) {
    uint64_t value = 1;
    // Writing sets the counter; reading clears it (not a semaphore).
    ssize_t done = messagesWaiting ? write(event_, &value, sizeof value) : read(event_, &value, sizeof value);
    // A failed write leaves the flag unset, so the next Update tries again.
    if (done == sizeof value || !messagesWaiting) eventSet_ = messagesWaiting;
  }
  if (nextTimer != armed_) {
    itimerspec due{};
    if (nextTimer) {
      // steady_clock is CLOCK_MONOTONIC; a zero value would disarm, so use at least 1 ns.
      auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(nextTimer->time_since_epoch()).count();
      // For example, 2,500,000,000 ns becomes 2 s and 500,000,000 ns below. Without a next timer
      // the value stays zero, which disarms.
      if (ns <= 0) ns = 1;
      due.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
      due.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    // Re-arming also clears an expiry that was already reported.
    timerfd_settime(timer_, TFD_TIMER_ABSTIME, &due, nullptr);
    armed_ = nextTimer;
  }
}

}  // namespace winlayer
