// A button's state picture: a horizontal strip of four equal slices (normal, hot, pushed,
// disabled), each stretched around fixed corners into the control or into a rectangle of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/canvas.h"
#include "render/image.h"

class CPaintManagerUI;

namespace skinui {

enum class ButtonState { Normal = 0, Hot = 1, Pushed = 2, Disabled = 3 };

struct StateStrip {
  std::wstring file;
  Corners corners;
  std::optional<RECT> dest;  // relative to the control's top-left corner

  // `prefix` names the attribute family: "states" gives "states", "states-corners",
  // "states-dest".
  bool Apply(std::string_view prefix, std::string_view name, std::string_view value);
  void Draw(Canvas& canvas, CPaintManagerUI& manager, const RECT& control, ButtonState state) const;
};

}  // namespace skinui
