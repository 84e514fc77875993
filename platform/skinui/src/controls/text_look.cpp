/*
 * Parses the text attributes of a label. True means the value was stored; a refused value leaves
 * the field as it was.
 */
#include "controls/text_look.h"

#include "skin/attribute_values.h"

namespace skinui {

bool TextLook::Apply(std::string_view name, std::string_view value) {
  if (name == "font") {
    auto v = ParseInt(value);
    // Negative numbers are refused, so the default of -1 can't be set through the attribute.
    if (!v || *v < 0) return false;
    font = *v;
    return true;
  }
  if (name == "color" || name == "disabled-color") {
    // A disabled colour that parses to 0 is stored, but the label reads it as not set.
    auto c = ParseColor(value);
    if (!c) return false;
    (name == "color" ? color : disabledColor) = *c;
    return true;
  }
  if (name == "align") {
    // The words must match exactly, including case, and an unknown one keeps the previous
    // alignment.
    if (value == "left") halign = HAlign::Left;
    else if (value == "center") halign = HAlign::Center;
    else if (value == "right") halign = HAlign::Right;
    else return false;
    return true;
  }
  if (name == "valign") {
    if (value == "top") valign = VAlign::Top;
    else if (value == "center") valign = VAlign::Center;
    else if (value == "bottom") valign = VAlign::Bottom;
    else return false;
    return true;
  }
  if (name == "text-padding") {
    auto r = ParseRect(value);
    if (!r) return false;
    padding = *r;
    return true;
  }
  if (name == "wrap") {
    auto b = ParseBool(value);
    if (!b) return false;
    wrap = *b;
    return true;
  }
  return false;
}

}  // namespace skinui
