// Calling a window: its procedure (or its toolkit host) runs on the window's own thread.
#pragma once

#include <functional>

#include "windows/window_object.h"

namespace winlayer {

// Calls the window procedure or host of `window` right here.
LRESULT CallWindow(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs `call` on the window's thread: directly when that is the calling thread, else as a
// sent message that the window's thread handles the next time it reads its queue, the
// calling thread waiting (and meanwhile handling messages sent to itself). False when the
// window's thread has gone.
bool OnWindowThread(const Window& window, const std::function<LRESULT()>& call, LRESULT* result);

}  // namespace winlayer
