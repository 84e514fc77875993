/*
 * Parses a skin's look attributes into the colours, picture and border that CControlUI reads when
 * it draws; a refused value leaves the earlier one in place.
 */
#include "controls/control_look.h"

#include "skin/attribute_values.h"

namespace skinui {

bool ControlLook::Apply(std::string_view name, std::string_view value) {
  if (name == "background-color" || name == "border-color") {
    auto c = ParseColor(value);
    if (!c) return false;
    (name == "border-color" ? border : fill) = *c;
    return true;
  }
  if (name == "background") {
    picture = ParseText(value);
    return true;
  }
  if (name == "background-corners") {
    auto c = ParseCorners(value);
    if (!c) return false;
    pictureCorners = *c;
    return true;
  }
  if (name == "background-align") {
    // Only these two words are taken, so a misspelt one is refused instead of quietly meaning
    // stretch.
    if (value != "center" && value != "stretch") return false;
    pictureCentered = value == "center";
    return true;
  }
  if (name == "border-width") {
    auto w = ParseInt(value);
    // 0 is accepted; only a negative width is refused.
    if (!w || *w < 0) return false;
    borderWidth = *w;
    return true;
  }
  if (name == "corner-radius") {
    auto s = ParseSize(value);
    if (!s) return false;
    radius = *s;
    return true;
  }
  return false;
}

}  // namespace skinui
