// Input as the paint manager hands it to a control, decoded from window messages.
#pragma once

#include <string>

#include "win32/api.h"

namespace skinui {

// Virtual-key codes the controls act on (Windows' values).
namespace vk {
constexpr UINT kShift = 0x10, kControl = 0x11, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kRight = 0x27, kDelete = 0x2E;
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
};

}  // namespace skinui
