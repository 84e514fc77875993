// Bringing a window of this process into existence for everyone, keeping its directory
// entry current, and taking it out again. A thread's windows go when the thread ends.
#pragma once

#include <memory>

#include "windows/window_object.h"

namespace winlayer {

// Adds the window to this process's table and, when it is top-level, to the machine's
// directory (starting the process's message receiver).
void EnterWindow(const std::shared_ptr<Window>& window);
// Writes the directory entry again after a change of title or visibility.
void RepublishWindow(Window& window);
// Removes the window from the table and the directory and kills its timers.
void LeaveWindow(HWND hwnd);

}  // namespace winlayer
