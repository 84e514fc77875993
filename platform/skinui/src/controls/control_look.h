// What every control may draw around its content: a background colour, a background
// picture (stretched around fixed corners, or centred at its own size) and a border,
// all with optional round corners.
#pragma once

#include <string>
#include <string_view>

#include "render/canvas.h"
#include "render/image.h"

namespace skinui {

struct ControlLook {
  Argb fill = 0;
  std::wstring picture;
  Corners pictureCorners;
  bool pictureCentered = false;
  Argb border = 0;
  int borderWidth = 1;
  SIZE radius{};

  // Attributes "background-color", "background", "background-corners",
  // "background-align" (stretch|center), "border-color", "border-width", "corner-radius".
  bool Apply(std::string_view name, std::string_view value);
};

}  // namespace skinui
