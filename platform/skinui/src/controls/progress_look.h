// A progress bar's range, value and fill picture.
#pragma once

#include <string>
#include <string_view>

#include "render/image.h"

namespace skinui {

struct ProgressLook {
  int min = 0;
  int max = 100;
  int value = 0;
  std::wstring bar;  // picture stretched over the filled part
  Corners barCorners;

  // Attributes "min", "max", "value", "bar", "bar-corners", "orientation" (horizontal).
  bool Apply(std::string_view name, std::string_view value);
  // Width of the filled part of a bar `width` pixels long.
  int FilledWidth(int width) const;
};

}  // namespace skinui
