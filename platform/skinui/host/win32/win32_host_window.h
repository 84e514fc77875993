// A CWindowWnd on Windows: a Win32 window of the CWindowWnd's class whose window procedure
// hands messages to CWindowWnd::HandleMessage, and the paint manager's link to it.
// Transparent skins are shown as a layered window from the drawn pixels.
#pragma once

#include <windows.h>

#include "host/native_window.h"
#include "manager/host_link.h"

namespace skinui::win32 {

class Win32HostWindow final : public HostLink, public NativeWindow {
 public:
  explicit Win32HostWindow(CWindowWnd& owner) : owner_(&owner) {}

  // Registers the window class (once per name) and creates the window; null on failure.
  HWND Create(HWND parent, LPCWSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy, HMENU menu);
  void Detach() override;

  void Invalidate() override;
  void Present(const Canvas& canvas) override;
  void ResizeClient(SIZE size) override;
  void SetMinimumSize(SIZE size) override;
  void SetTransparent(bool transparent) override;
  POINT ScreenToClient(POINT screen) override;
  void CaptureMouse(bool capture) override;
  std::wstring ClipboardText() override;
  void SetClipboardText(const std::wstring& text) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void TrackLeave();

  CWindowWnd* owner_;
  HWND hwnd_ = nullptr;
  SIZE minimum_{};
  PAINTSTRUCT* paint_ = nullptr;  // set while WM_PAINT is handled
  bool trackingLeave_ = false;     // a WM_MOUSELEAVE is requested and not yet received
};

}  // namespace skinui::win32
