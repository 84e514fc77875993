// Reading the calling thread's queue, posting to threads and quitting.
#include "messages/message_queue.h"
#include "sync/wait_engine.h"
#include "threads/thread_info.h"
#include "windows/window_table.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

// The value -1 is accepted without a lookup because it is a filter setting, not a window. Other
// non-null handles must name a window that FindLocalWindow knows.
bool ValidFilterWindow(HWND hwnd) {
  HWND threadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
  return hwnd == nullptr || hwnd == threadMessagesOnly || FindLocalWindow(hwnd) != nullptr;
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  TerminationPoint();
  if (!lpMsg) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (!ValidFilterWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return CurrentQueue()->Peek(lpMsg, MessageFilter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0)
             ? TRUE
             : FALSE;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_NOACCESS);
    return -1;
  }
  if (!ValidFilterWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // The queue is fetched once and kept for the whole loop, since the calling thread stays the
  // same.
  auto queue = CurrentQueue();
  MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
  for (;;) {
    // Checked on every pass because Interrupt ends the wait below without supplying a message, and
    // this is where that wake-up is noticed.
    TerminationPoint();
    if (queue->Peek(lpMsg, filter, true)) return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    // Returning from the wait promises nothing: a message sent by another thread ends it, yet Peek
    // runs that one internally and may still find nothing to return, so the loop goes round again.
    queue->WaitForInput(filter);
  }
}

BOOL WINAPI WaitMessage() {
  TerminationPoint();
  CurrentQueue()->WaitForInput(MessageFilter{});
  TerminationPoint();
  return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

void WINAPI PostQuitMessage(int nExitCode) { CurrentQueue()->RequestQuit(nExitCode); }

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto queue = QueueOfThread(idThread);
  // A thread that has no queue yet is reported like an unknown thread, because QueueOfThread does
  // not create one. The null window lets a filter of -1 pick the message out.
  DWORD error = queue ? queue->Post(nullptr, Msg, wParam, lParam) : ERROR_INVALID_THREAD_ID;
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                       DWORD) {
  auto queue = CurrentQueue();
  // Registration must come before the wait: Signal wakes the engine only while the count is above
  // zero, so a message posted between the input test and a later registration would go unnoticed.
  queue->AddEngineWaiter(1);
  DWORD result =
      WaitForHandles(nCount, pHandles, fWaitAll != FALSE, dwMilliseconds, [&] { return queue->HasInput(); });
  queue->AddEngineWaiter(-1);
  return result;
}
