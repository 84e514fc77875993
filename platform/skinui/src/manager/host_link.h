// What the paint manager needs of the host that shows its window: repainting, showing the
// drawn client area, sizing, coordinates, mouse capture, the clipboard and screen readers.
// A host registers one link per window it creates; a manager without a registered link (no
// window, snapshots) draws on demand.
#pragma once

#include <memory>
#include <string>

#include "access/access_item.h"
#include "render/canvas.h"
#include "win32/api.h"

namespace skinui {

class AccessTree;

class HostLink {
 public:
  // Asks for a WM_PAINT soon that shows at least `rect` of the client area anew.
  virtual void Invalidate(const RECT& rect) = 0;
  // Shows the drawn client area; called while the manager handles WM_PAINT.
  virtual void Present(const Canvas& canvas) = 0;
  // Sizes the window so its client area is `size` (the skin's window size).
  virtual void ResizeClient(SIZE size) = 0;
  // The smallest size the user may drag the window to.
  virtual void SetMinimumSize(SIZE size) = 0;
  // Whether the window's pixels carry alpha (the skin's transparent background).
  virtual void SetTransparent(bool transparent) = 0;
  virtual POINT ScreenToClient(POINT screen) = 0;
  virtual void CaptureMouse(bool capture) = 0;
  virtual std::wstring ClipboardText() = 0;
  virtual void SetClipboardText(const std::wstring& text) = 0;
  // A screen reader asks for the window's accessible object (WM_GETOBJECT): true with the
  // message's result when the host serves one for that request.
  virtual bool ServeAccessible(const std::shared_ptr<AccessTree>& tree, WPARAM wParam, LPARAM lParam,
                               LRESULT& result) = 0;
  // Tells screen readers that a child of the window's accessible object changed.
  virtual void AccessibleEvent(AccessEvent event, int child) = 0;

  static void Register(HWND window, HostLink* link);
  static void Unregister(HWND window);
  static HostLink* Find(HWND window);

 protected:
  ~HostLink() = default;
};

}  // namespace skinui
