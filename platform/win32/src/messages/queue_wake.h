// The descriptor a foreign event loop (Qt) waits on for one thread's queue: an epoll set of
// an eventfd, set while messages wait, and a timerfd armed for the next due timer. Made on
// first request; kept in step by the queue under its lock.
#pragma once

#include <chrono>
#include <optional>

namespace winlayer {

class QueueWake {
 public:
  QueueWake() = default;
  QueueWake(const QueueWake&) = delete;
  QueueWake& operator=(const QueueWake&) = delete;
  ~QueueWake();

  // The epoll descriptor, created when missing; -1 when the host refuses.
  int Fd();
  bool Active() const { return epoll_ >= 0; }
  void Update(bool messagesWaiting, std::optional<std::chrono::steady_clock::time_point> nextTimer);

 private:
  int epoll_ = -1;
  int event_ = -1;
  int timer_ = -1;
  bool eventSet_ = false;
  std::optional<std::chrono::steady_clock::time_point> armed_;
};

}  // namespace winlayer
