// CWindowWnd on Windows: the window is a Win32HostWindow.
#include "win32_host_window.h"

HWND CWindowWnd::Create(HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  if (hwnd_) return nullptr;
  // The window object deletes itself after WM_NCDESTROY; creation binds it to this object.
  auto* window = new skinui::win32::Win32HostWindow(*this);
  HWND hwnd = window->Create(parent, title, style, exStyle, x, y, cx, cy, menu);
  if (!hwnd) delete window;
  return hwnd;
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
