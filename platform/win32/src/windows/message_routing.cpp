// Where a message for a window goes: DispatchMessageW and SendMessageW call its procedure
// on its thread; PostMessageW queues it for that thread, here or in another process.
#include "core/machine.h"
#include "messages/message_queue.h"
#include "windows/remote_post.h"
#include "windows/window_capture.h"
#include "windows/window_call.h"
#include "windows/window_directory.h"
#include "windows/window_table.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

DWORD PostToWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window of this process goes straight to its thread's queue; the directory is asked just for
  // the rest.
  if (auto window = FindLocalWindow(hwnd)) {
    auto queue = QueueOfThread(window->ThreadId());
    return queue ? queue->Post(hwnd, message, wParam, lParam) : ERROR_INVALID_WINDOW_HANDLE;
  }
  if (auto entry = LookupWindow(hwnd)) return PostToRemoteWindow(*entry, message, wParam, lParam);
  return ERROR_INVALID_WINDOW_HANDLE;
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // A timer with a callback carries the function in lParam. It runs here on the calling thread,
  // before the window lookup, so it works without a window too.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, static_cast<DWORD>(TickCount64()));
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  auto window = FindLocalWindow(lpMsg->hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A message that ServeCapture takes ends here and does not reach the window procedure.
  if (ServeCapture(*window, lpMsg->message, lpMsg->wParam)) return 0;
  LRESULT result = 0;
  OnWindowThread(*window, [&] { return CallWindow(*window, lpMsg->message, lpMsg->wParam, lpMsg->lParam); }, &result);
  return result;
}

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DWORD error;
  if (!hWnd) {
    // A null window means a message to the calling thread's own queue.
    error = CurrentQueue()->Post(nullptr, Msg, wParam, lParam);
  } else if (hWnd == HWND_BROADCAST) {
    // Single results are dropped, so a broadcast succeeds even when some posts fail.
    for (const auto& entry : ListWindows()) PostToWindow(entry.hwnd, Msg, wParam, lParam);
    error = ERROR_SUCCESS;
  } else {
    error = PostToWindow(hWnd, Msg, wParam, lParam);
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto window = FindLocalWindow(hWnd);
  if (!window) {
    // Sending stays within the process: a window found in the directory but not here gives access
    // denied, an unknown handle gives invalid handle.
    SetLastError(LookupWindow(hWnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LRESULT result = 0;
  OnWindowThread(*window, [&] { return CallWindow(*window, Msg, wParam, lParam); }, &result);
  return result;
}
