/*
 * Ties together the local table, the machine's directory and the owning thread's queue when a
 * window comes, changes or goes. EnterWindow and LeaveWindow are a pair, and a thread exit hook
 * runs LeaveWindow for windows still left.
 */
#include "windows/window_lifetime.h"

#include "messages/message_queue.h"
#include "threads/thread_info.h"
#include "windows/remote_post.h"
#include "windows/window_directory.h"
#include "windows/window_table.h"

namespace winlayer {
namespace {

// A thread's windows end with it, as on Windows.
void RemoveWindowsOfThread(DWORD threadId) {
  // The list is a copy, so LeaveWindow may change the table during the loop. No destroy messages
  // are sent here.
  for (auto& window : LocalWindowsOfThread(threadId)) LeaveWindow(window->Handle());
}

WindowEntry EntryOf(Window& window) {
  WindowEntry entry;
  entry.hwnd = window.Handle();
  entry.process = SelfProcessKey();
  entry.threadId = window.ThreadId();
  entry.visible = window.Visible();
  LONG_PTR exStyle = 0;
  window.GetLong(GWL_EXSTYLE, &exStyle);
  entry.topmost = (exStyle & WS_EX_TOPMOST) != 0;
  entry.className = window.ClassName();
  entry.title = window.Title();
  return entry;
}

}  // namespace

void EnterWindow(const std::shared_ptr<Window>& window) {
  AddThreadExitHook(RemoveWindowsOfThread);
  AddLocalWindow(window);
  if (!window->TopLevel()) return;
  // The receiver starts before the entry is visible to other processes.
  StartMessageReceiver();
  PublishWindow(EntryOf(*window));
}

void RepublishWindow(Window& window) {
  // The table check keeps a late title change from publishing a window that has already left.
  if (window.TopLevel() && FindLocalWindow(window.Handle())) PublishWindow(EntryOf(window));
}

void LeaveWindow(HWND hwnd) {
  auto window = RemoveLocalWindow(hwnd);
  // Only the call that really took the window out goes on, so repeating it is harmless.
  if (!window) return;
  if (auto queue = QueueOfThread(window->ThreadId())) queue->KillWindowTimers(hwnd);
  WithdrawWindow(hwnd);
}

}  // namespace winlayer
