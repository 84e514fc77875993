/*
 * Keeps one thread's timers in an unsorted list and finds due ones by scanning it. Set stores an
 * absolute due time, TakeDue turns the earliest accepted one into a message and moves it on, and
 * NextDue tells the queue how long it may sleep. There is no locking here; the queue calls in
 * under its own lock.
 */
#include "messages/timer_set.h"

#include <algorithm>
#include <atomic>

#include "core/machine.h"

namespace winlayer {
namespace {

// Thread timer ids are unique within the process, as Windows hands them out.
UINT_PTR NewThreadTimerId() {
  static std::atomic<UINT_PTR> next{0};
  // Ids run from 1 to 32767 and then start again at 1, so 0 is never handed out.
  UINT_PTR id = next.fetch_add(1) % 0x7FFF + 1;
  return id;
}

}  // namespace

UINT_PTR TimerSet::Set(HWND hwnd, UINT_PTR requestedId, UINT elapse, TIMERPROC proc, Clock::time_point now) {
  // Out-of-range periods are adjusted, not refused: 0 becomes the minimum.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::chrono::milliseconds period(elapse);
  for (auto& timer : timers_) {
    if (timer.hwnd == hwnd && timer.id == requestedId) {
      timer.period = period;
      timer.due = now + period;
      timer.proc = proc;
      return requestedId;
    }
  }
  UINT_PTR id = requestedId;
  if (!hwnd) {
    // The counter can wrap round to an id still in use, so ids of this thread's existing timers
    // are skipped.
    do id = NewThreadTimerId();
    while (std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; }));
  }
  timers_.push_back(Timer{hwnd, id, period, now + period, proc});
  return id;
}

bool TimerSet::Kill(HWND hwnd, UINT_PTR id) {
  return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerSet::KillWindow(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<MSG> TimerSet::TakeDue(const MessageFilter& filter, Clock::time_point now, bool remove) {
  Timer* chosen = nullptr;
  for (auto& timer : timers_)
    if (timer.due <= now && filter.Matches(timer.hwnd, WM_TIMER) && (!chosen || timer.due < chosen->due))
      chosen = &timer;
  if (!chosen) return std::nullopt;
  MSG msg{};
  msg.hwnd = chosen->hwnd;
  msg.message = WM_TIMER;
  msg.wParam = chosen->id;
  msg.lParam = reinterpret_cast<LPARAM>(chosen->proc);
  msg.time = static_cast<DWORD>(TickCount64());
  // Counting from now drops missed periods: a 100 ms timer due at 1000 and taken at 1350 is next
  // due at 1450.
  if (remove) chosen->due = now + chosen->period;  // late timers do not pile up
  return msg;
}

bool TimerSet::AnyDue(const MessageFilter& filter, Clock::time_point now) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const Timer& t) { return t.due <= now && filter.Matches(t.hwnd, WM_TIMER); });
}

std::optional<TimerSet::Clock::time_point> TimerSet::NextDue() const {
  std::optional<Clock::time_point> next;
  for (const auto& timer : timers_)
    if (!next || timer.due < *next) next = timer.due;
  return next;
}

}  // namespace winlayer
