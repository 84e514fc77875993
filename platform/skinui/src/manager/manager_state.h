// Everything a paint manager keeps for its window.
#pragma once

#include <memory>
#include <vector>

#include "manager/image_cache.h"
#include "render/canvas.h"
#include "skin/window_skin.h"
#include "skinui/control.h"
#include "skinui/notify.h"
#include "text/font_face.h"

namespace skinui {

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
  Canvas canvas;

  // A skin font by index (font 0 for -1 or an unknown index) and its face.
  const FontSpec& FontSpecOf(int index) const;
  FontFace& Font(int index);
  HostLink* Host() const;
  // Lays the tree out over the client area if anything asked for it.
  void UpdateLayout();
  void RequestLayout();
  void Repaint();
  // Draws the tree over the client area into `canvas`.
  void Render();
};

}  // namespace skinui
