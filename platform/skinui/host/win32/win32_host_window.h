// A CWindowWnd on Windows: a Win32 window of the CWindowWnd's class whose window procedure
// hands messages to CWindowWnd::HandleMessage, and the paint manager's link to it.
// Transparent skins are shown as a layered window from the drawn pixels; screen readers get
// the window's MSAA object and its WinEvents.
#pragma once

#include <windows.h>

#include <memory>

#include "host/native_window.h"
#include "manager/host_link.h"

namespace skinui::win32 {

class Win32HostWindow final : public HostLink, public NativeWindow {
 public:
  explicit Win32HostWindow(CWindowWnd& owner) : owner_(&owner) {}

  // Registers the window class (once per name) and creates the window; null on failure.
  // The window takes the object at WM_NCCREATE and deletes it after WM_NCDESTROY; an object
  // that never reached its window is deleted here.
  static HWND Create(std::unique_ptr<Win32HostWindow> window, HWND parent, LPCWSTR title, DWORD style, DWORD exStyle,
                     int x, int y, int cx, int cy, HMENU menu);
  void Detach() override;

  void Invalidate(const RECT& rect) override;
  void Present(const Canvas& canvas) override;
  void ResizeClient(SIZE size) override;
  void SetMinimumSize(SIZE size) override;
  void SetTransparent(bool transparent) override;
  POINT ScreenToClient(POINT screen) override;
  void CaptureMouse(bool capture) override;
  std::wstring ClipboardText() override;
  void SetClipboardText(const std::wstring& text) override;
  // OBJID_CLIENT: a WindowAccessible over the tree.
  bool ServeAccessible(const std::shared_ptr<AccessTree>& tree, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) override;
  void AccessibleEvent(AccessEvent event, int child) override;

 private:
  bool EnsureClass();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void TrackLeave();

  CWindowWnd* owner_;
  std::unique_ptr<Win32HostWindow>* pending_ = nullptr;  // set while CreateWindowExW runs
  HWND hwnd_ = nullptr;
  SIZE minimum_{};
  PAINTSTRUCT* paint_ = nullptr;  // set while WM_PAINT is handled
  bool trackingLeave_ = false;     // a WM_MOUSELEAVE is requested and not yet received
};

}  // namespace skinui::win32
