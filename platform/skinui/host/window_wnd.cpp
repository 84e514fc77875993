// The host-independent part of CWindowWnd; Create and CenterWindow are the host's.
#include "skinui/window_wnd.h"

#include "native_window.h"

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
  // The host's window object is not owned here and deletes itself, so the destructor only detaches
  // from it, and skips even that when there is none.
  if (native_) native_->Detach();
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
  // Showing without focus leaves the currently active window active.
  if (hwnd_) ::ShowWindow(hwnd_, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

LPCWSTR CWindowWnd::GetSuperClassName() const { return nullptr; }

UINT CWindowWnd::GetClassStyle() const { return 0; }

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}
