// Where a control goes in its parent: floating at a position, or placed by the parent's
// layout with padding around it; fixed width and height (0: given by the layout).
#pragma once

#include <string_view>

#include "win32/api.h"

namespace skinui {

struct LayoutSettings {
  bool floating = false;
  POINT pos{};
  int width = 0;
  int height = 0;
  RECT padding{};

  // Attributes "at" (floats the control at x,y), "width", "height", "size" (w,h), "padding".
  // False for an unknown name or a malformed value.
  bool Apply(std::string_view name, std::string_view value);
};

}  // namespace skinui
