/*
 * Passes progress on by posting, so the caller does not wait until the window has handled it.
 */
#include "install/progress_window.h"

#include <atomic>

#include "install/product.h"

namespace {
std::atomic<HWND> g_progressWindow{nullptr};
}

void SetInstallProgressWindow(HWND window) {
  g_progressWindow = window;
}

void PostInstallProgress(UINT percent) {
  // Read once, so the handle tested is the one posted to.
  if (HWND window = g_progressWindow) PostMessageW(window, WM_INSTALL_PROGRESS, percent, 0);
}
