// The toolkit's side of host windows (win32/ext/hostwindow.h).
#include "messages/message_queue.h"
#include "windows/window_directory.h"
#include "windows/window_lifetime.h"
#include "win32/threads.h"

namespace winlayer::ext {

HWND RegisterHostWindow(const HostWindowParams& params) {
  if (!params.host) return nullptr;
  // The result is dropped: the call makes sure this thread has a queue, because a post to a window
  // whose thread has none fails.
  CurrentQueue();
  HWND hwnd = AllocateWindowHandle();
  auto window = std::make_shared<Window>(hwnd, GetCurrentThreadId(), params.className, params.host);
  window->Init(params.style, params.exStyle, nullptr, nullptr, 0, 0);
  window->SetTitle(params.title);
  // Comes last, so the window is fully set up before others can find it.
  EnterWindow(window);
  return hwnd;
}

void UnregisterHostWindow(HWND hwnd) { LeaveWindow(hwnd); }

int QueueWakeFd() { return CurrentQueue()->WakeFd(); }

}  // namespace winlayer::ext
