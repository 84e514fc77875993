// Everything a paint manager keeps for its window.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "manager/image_cache.h"
#include "render/canvas.h"
#include "skin/window_skin.h"
#include "skinui/control.h"
#include "skinui/notify.h"
#include "text/font_face.h"

namespace skinui {

class AccessTree;
class HostLink;

struct ManagerState {
  HWND window = nullptr;
  std::unique_ptr<CControlUI> root;
  std::vector<INotifyUI*> notifiers;
  WindowSkin skin;
  ImageCache images;
  SIZE client{};
  bool layoutDirty = true;
  POINT lastMouse{};
  bool shiftDown = false;
  bool controlDown = false;
  CControlUI* hot = nullptr;
  CControlUI* captured = nullptr;
  CControlUI* focused = nullptr;
  // A control changed its visibility or enablement: the focus may have to move on.
  bool focusCheck = false;
  // The focus mark shows once Tab has moved the focus, never before.
  bool keyboardUsed = false;
  // The controls as screen readers see them; hosts may keep it past the manager.
  std::shared_ptr<AccessTree> access;
  Canvas canvas;
  // The part of the canvas to draw again at the next Render; controls may ask from another
  // thread, so it is changed under its lock.
  RECT dirty{};
  std::mutex dirtyLock;

  // A skin font by index (font 0 for -1 or an unknown index) and its face.
  const FontSpec& FontSpecOf(int index) const;
  FontFace& Font(int index);
  HostLink* Host() const;
  // Lays the tree out over the client area if anything asked for it.
  void UpdateLayout();
  void RequestLayout();
  // The whole client area, or a part of it, is to be drawn again and shown.
  void Repaint();
  void Repaint(const RECT& rect);
  // Adds to what the next Render draws, without asking the host for a paint.
  void MarkDirty(const RECT& rect);

  // ---- The keyboard focus (manager/focus.cpp). ----

  // Moves the focus (null: nowhere), telling the controls and screen readers.
  void SetFocus(CControlUI* control);
  // Tab (forward) and Shift+Tab: the next control that can take the focus in Tab order
  // (the skins' "tab-order", then document order), around the end; from no focus the
  // first or the last.
  void MoveFocus(bool forward);
  // The focused control was hidden or disabled (itself or a container above it): the
  // focus moves on to the next control in Tab order that can take it, or nowhere.
  void SettleFocus();
  // The first shown control the skin marks as the default (Enter) or cancel (Esc) button.
  CControlUI* MarkedControl(bool cancel) const;
  // Shows the focus mark from now on.
  void UseKeyboard();
  // Where the focus mark of the focused control goes; empty when none is drawn.
  RECT FocusMarkPlace();
  void DrawFocusMark();
  // Brings `canvas` up to date with the tree over the client area: draws again what was
  // asked for (everything after a layout or a resize), the rest stays as drawn.
  void Render();
};

}  // namespace skinui
