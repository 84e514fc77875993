// How a label draws its text: font by index, colours for normal and disabled state,
// alignment, padding inside the control, and wrapping.
#pragma once

#include <string_view>

#include "render/canvas.h"
#include "text/draw_text.h"

namespace skinui {

struct TextLook {
  int font = -1;  // -1: the window's font 0
  Argb color = 0xFF000000;
  Argb disabledColor = 0;  // 0: the normal colour
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Center;
  RECT padding{};
  bool wrap = false;

  // Attributes "font", "color", "disabled-color", "align" (left|center|right),
  // "valign" (top|center|bottom), "text-padding", "wrap".
  bool Apply(std::string_view name, std::string_view value);
};

}  // namespace skinui
