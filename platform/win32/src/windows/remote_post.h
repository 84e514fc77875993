// Posted messages between processes. Every process that owns a window listens on a Unix
// datagram socket in the abstract namespace, named after the process (pid and start
// time); a layer thread takes each datagram and posts it to the queue of the target
// window's thread. Datagrams from one sender arrive in the order sent.
#pragma once

#include "windows/window_directory.h"

namespace winlayer {

// Starts this process's receiver (once); false when the socket cannot be made.
bool StartMessageReceiver();
// ERROR_SUCCESS, or ERROR_INVALID_WINDOW_HANDLE when the process no longer listens.
DWORD PostToRemoteWindow(const WindowEntry& entry, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winlayer
