/*
 * Parses layout attributes into the fields, writing only once a value has parsed, so a malformed
 * one leaves the earlier setting in place.
 */
#include "controls/layout_settings.h"

#include "skin/attribute_values.h"

namespace skinui {

bool LayoutSettings::Apply(std::string_view name, std::string_view value) {
  if (name == "at") {
    auto p = ParsePoint(value);
    if (!p) return false;
    pos = *p;
    floating = true;
    return true;
  }
  if (name == "width" || name == "height") {
    auto v = ParseInt(value);
    // Zero is accepted, because it hands the size back to the parent's layout.
    if (!v || *v < 0) return false;
    (name == "width" ? width : height) = *v;
    return true;
  }
  if (name == "size") {
    auto s = ParseSize(value);
    if (!s) return false;
    width = s->cx;
    height = s->cy;
    return true;
  }
  if (name == "padding") {
    auto r = ParseRect(value);
    if (r) padding = *r;
    return r.has_value();
  }
  return false;
}

}  // namespace skinui
