// CWindowWnd on Windows: the window is a Win32HostWindow.
#include <memory>

#include "win32_host_window.h"

HWND CWindowWnd::Create(HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  if (hwnd_) return nullptr;
  // From WM_NCCREATE on the window object belongs to its window, which deletes it after
  // WM_NCDESTROY, also when creation fails later; before that it is still this call's.
  auto window = std::make_unique<skinui::win32::Win32HostWindow>(*this);
  return skinui::win32::Win32HostWindow::Create(std::move(window), parent, title, style, exStyle, x, y, cx, cy, menu);
}

void CWindowWnd::CenterWindow() {
  RECT rect{}, area{};
  if (!hwnd_ || !::GetWindowRect(hwnd_, &rect)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
  else ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  int x = area.left + (area.right - area.left - (rect.right - rect.left)) / 2;
  int y = area.top + (area.bottom - area.top - (rect.bottom - rect.top)) / 2;
  ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
