// The host's side of a CWindowWnd: the object that owns the native window and routes its
// messages to CWindowWnd::HandleMessage. Each host implements it.
#pragma once

#include "skinui/window_wnd.h"

namespace skinui {

class NativeWindow {
 public:
  // The CWindowWnd is going away while its window still exists: stop routing messages to
  // it and remove the window.
  virtual void Detach() = 0;

 protected:
  ~NativeWindow() = default;
};

// Lets hosts bind and unbind a CWindowWnd and its native window.
struct WindowAccess {
  static void Bind(CWindowWnd& window, HWND hwnd, NativeWindow* native) {
    window.hwnd_ = hwnd;
    window.native_ = native;
  }
  static void Unbind(CWindowWnd& window) { Bind(window, nullptr, nullptr); }
};

}  // namespace skinui
