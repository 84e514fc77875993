// Input as the paint manager hands it to a control, decoded from window messages.
#pragma once

#include <string>

#include "win32/api.h"

namespace skinui {

// Virtual-key codes the controls act on (Windows' values).
namespace vk {
constexpr UINT kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kEscape = 0x1B, kSpace = 0x20,
               kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
               kDown = 0x28, kDelete = 0x2E;
}

struct InputEvent {
  enum class Kind {
    MouseEnter,
    MouseLeave,
    MouseMove,
    ButtonDown,
    ButtonUp,
    DoubleClick,
    Wheel,
    KeyDown,
    KeyUp,
    Char,
    FocusIn,
    FocusOut,
  };
  Kind kind = Kind::MouseMove;
  POINT point{};   // client coordinates
  int wheel = 0;   // WHEEL_DELTA (120) units, positive away from the user
  UINT key = 0;    // virtual key (KeyDown) or character (Char)
  bool shift = false;
  bool control = false;
  bool repeat = false;   // KeyDown: the key was down already (auto-repeat)
  bool handled = false;  // set by a control that acted on a key
};

}  // namespace skinui
