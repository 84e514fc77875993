// SetTimer and KillTimer: thread timers in the calling thread's queue, window timers in the
// queue of the window's thread.
#include "messages/message_queue.h"
#include "windows/window_table.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

// The queue that holds the timers of `hwnd` (the calling thread's for thread timers).
std::shared_ptr<MessageQueue> TimerQueue(HWND hwnd) {
  if (!hwnd) return CurrentQueue();
  auto window = FindLocalWindow(hwnd);
  return window ? QueueOfThread(window->ThreadId()) : nullptr;
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  auto queue = TimerQueue(hWnd);
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return queue->SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  auto queue = TimerQueue(hWnd);
  if (!queue) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return queue->KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}
