// The window that receives WM_INSTALL_PROGRESS. The wizard registers its window when it
// is created; the install thread reads it at each post. Without a window nothing is posted.
#pragma once

#include "win32/api.h"

void SetInstallProgressWindow(HWND window);
// Posts WM_INSTALL_PROGRESS (wParam = percent, lParam = 0) to the registered window.
void PostInstallProgress(UINT percent);
