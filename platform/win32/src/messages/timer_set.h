// The timers of one thread: thread timers (no window, id chosen here) and timers of the
// thread's windows (id chosen by the caller). A due timer yields one WM_TIMER when the
// queue is read; taking it schedules the next one a period later.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "messages/message_filter.h"

namespace winlayer {

class TimerSet {
 public:
  using Clock = std::chrono::steady_clock;

  // Returns the timer's id: the requested one for a window timer; for a thread timer the
  // requested one when it names an existing thread timer (replaced), else a new one.
  UINT_PTR Set(HWND hwnd, UINT_PTR requestedId, UINT elapse, TIMERPROC proc, Clock::time_point now);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillWindow(HWND hwnd);
  void Clear() { timers_.clear(); }

  // The WM_TIMER of the earliest due timer the filter accepts.
  std::optional<MSG> TakeDue(const MessageFilter& filter, Clock::time_point now, bool remove);
  bool AnyDue(const MessageFilter& filter, Clock::time_point now) const;
  std::optional<Clock::time_point> NextDue() const;

 private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    std::chrono::milliseconds period;
    Clock::time_point due;
    TIMERPROC proc;
  };
  std::vector<Timer> timers_;
};

}  // namespace winlayer
