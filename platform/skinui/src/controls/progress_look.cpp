/*
 * Stores the progress attributes and converts the value to a pixel width.
 */
#include "controls/progress_look.h"

#include <algorithm>

#include "skin/attribute_values.h"

namespace skinui {

bool ProgressLook::Apply(std::string_view name, std::string_view text) {
  if (name == "min" || name == "max" || name == "value") {
    auto v = ParseInt(text);
    if (!v) return false;
    (name == "min" ? min : name == "max" ? max : value) = *v;
    return true;
  }
  if (name == "bar") {
    bar = ParseText(text);
    return true;
  }
  if (name == "bar-corners") {
    auto c = ParseCorners(text);
    if (!c) return false;
    barCorners = *c;
    return true;
  }
  // Nothing is stored: horizontal is the one accepted orientation, and another value is refused.
  return name == "orientation" && text == "horizontal";
}

int ProgressLook::FilledWidth(int width) const {
  if (max <= min) return 0;
  int clamped = std::clamp(value, min, max);
  // The product is formed in 64 bits so it can't overflow; width 200 with value 33 of 0 to 100
  // fills 66.
  return int(int64_t(width) * (clamped - min) / (max - min));
}

}  // namespace skinui
