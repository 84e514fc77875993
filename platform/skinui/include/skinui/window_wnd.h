// CWindowWnd: a top-level window whose messages reach HandleMessage. The window itself is
// the host's (a Qt widget on Linux, a Win32 window on Windows); a subclass handles the
// messages, usually by offering them to its CPaintManagerUI.
//
// Create sends WM_NCCREATE and WM_CREATE before it returns. DestroyWindow sends
// WM_DESTROY and WM_NCDESTROY; after the last one OnFinalMessage runs (a subclass may
// delete itself there).
#pragma once

#include "win32/api.h"

namespace skinui {
class NativeWindow;
struct WindowAccess;
}  // namespace skinui

class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  // Null when the window cannot be made or WM_CREATE returned -1.
  HWND Create(HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
              int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
  // Shows (activated when takeFocus) or hides the window.
  void ShowWindow(bool show = true, bool takeFocus = true);
  // Centres the window on the work area of its screen.
  void CenterWindow();

  virtual LPCWSTR GetWindowClassName() const = 0;
  // A system class to build on; none by default.
  virtual LPCWSTR GetSuperClassName() const;
  virtual UINT GetClassStyle() const;
  // The default: the system's default window handling (DefWindowProcW).
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnFinalMessage(HWND hwnd);

 private:
  friend struct skinui::WindowAccess;
  HWND hwnd_ = nullptr;
  skinui::NativeWindow* native_ = nullptr;  // the host's window object; it deletes itself
};
