/*
 * Parses the rich edit's attributes, leaving a field as it was when its value is malformed.
 */
#include "controls/rich_edit_state.h"

#include "skin/attribute_values.h"

namespace skinui {

bool RichEditState::Apply(std::string_view name, std::string_view value) {
  if (name == "inset") {
    auto r = ParseRect(value);
    if (!r) return false;
    inset = *r;
    return true;
  }
  // An unreadable value compares unequal to false, so it is refused just as "true" is.
  if (name == "rich") return ParseBool(value) == false;
  bool* flag = name == "multiline" ? &multiline : name == "readonly" ? &readOnly : name == "vscroll" ? &vscroll : nullptr;
  auto parsed = ParseBool(value);
  if (!flag || !parsed) return false;
  *flag = *parsed;
  return true;
}

}  // namespace skinui
