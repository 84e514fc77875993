// CWindowWnd on Qt: the window is a QtHostWindow.
#include <QGuiApplication>
#include <QScreen>

#include "qt_application.h"
#include "qt_host_window.h"

// Plays the part of CreateWindowExW: registers the host widget, then sends the two creation
// messages itself. Fails if this object already has a window or no Qt application can be had.
HWND CWindowWnd::Create(HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
  if (hwnd_ || !skinui::qt::EnsureApplication()) return nullptr;
  auto* window = new skinui::qt::QtHostWindow(*this);
  HWND hwnd = window->Register(title, style, exStyle, x, y, cx, cy);
  if (!hwnd) {
    delete window;
    return nullptr;
  }
  // Bound before the creation messages go out, so their handlers already have a window to work
  // with.
  skinui::WindowAccess::Bind(*this, hwnd, window);
  CREATESTRUCTW create{};
  create.hMenu = menu;
  create.hwndParent = parent;
  create.x = x;
  create.y = y;
  create.cx = cx;
  create.cy = cy;
  create.style = LONG(style);
  create.lpszName = title;
  create.lpszClass = GetWindowClassName();
  create.dwExStyle = exStyle;
  LPARAM param = reinterpret_cast<LPARAM>(&create);
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1; after a refused WM_NCCREATE, WM_CREATE is
  // not sent.
  if (!HandleMessage(WM_NCCREATE, 0, param) || HandleMessage(WM_CREATE, 0, param) == -1) {
    ::DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd_;
}

void CWindowWnd::CenterWindow() {
  RECT rect{};
  if (!hwnd_ || !::GetWindowRect(hwnd_, &rect)) return;
  QScreen* screen = QGuiApplication::screenAt(QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  // On a 1920-wide area starting at 0, an 800-wide window goes to x = 560.
  int x = area.left() + (area.width() - (rect.right - rect.left)) / 2;
  int y = area.top() + (area.height() - (rect.bottom - rect.top)) / 2;
  ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
