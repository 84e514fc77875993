/*
 * Hands a message to a window's host or procedure, and moves calls to the thread that owns the
 * window. CallWindow runs on whichever thread calls it, so callers on other threads wrap it in
 * OnWindowThread.
 */
#include "windows/window_call.h"

#include "messages/message_queue.h"
#include "threads/thread_info.h"
#include "win32/threads.h"

namespace winlayer {

LRESULT CallWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* host = window.Host()) return host->HandleMessage(window.Handle(), message, wParam, lParam);
  WNDPROC proc = window.Proc();
  return proc ? proc(window.Handle(), message, wParam, lParam) : DefWindowProcW(window.Handle(), message, wParam, lParam);
}

bool OnWindowThread(const Window& window, const std::function<LRESULT()>& call, LRESULT* result) {
  if (window.ThreadId() == GetCurrentThreadId()) {
    *result = call();
    return true;
  }
  auto target = QueueOfThread(window.ThreadId());
  // *result is left untouched here, so callers set it beforehand.
  if (!target) return false;
  auto own = CurrentQueue();
  auto sent = std::make_shared<SentMessage>();
  sent->call = call;
  sent->replyTo = own;
  if (!target->QueueSent(sent)) return false;
  // Serving our own sent messages meanwhile lets two threads send to each other without both
  // waiting forever.
  own->ServeSentUntil([&] { return sent->done.load(); });
  TerminationPoint();
  *result = sent->result;
  return sent->done.load();
}

}  // namespace winlayer
