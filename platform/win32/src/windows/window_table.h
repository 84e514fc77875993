// The windows of this process by handle.
#pragma once

#include <memory>
#include <vector>

#include "windows/window_object.h"

namespace winlayer {

std::shared_ptr<Window> FindLocalWindow(HWND hwnd);
void AddLocalWindow(std::shared_ptr<Window> window);
// Removes the window; returns it (null when it was not there).
std::shared_ptr<Window> RemoveLocalWindow(HWND hwnd);
std::vector<std::shared_ptr<Window>> LocalWindowsOfThread(DWORD threadId);

}  // namespace winlayer
