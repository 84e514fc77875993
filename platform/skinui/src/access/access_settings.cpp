/*
 * Turns a skin's keyboard and screen reader attributes into settings; numbers, flags and
 * rectangles are parsed before they are stored, so a malformed one leaves the earlier setting in
 * place.
 */
#include "access/access_settings.h"

#include "skin/attribute_values.h"

namespace skinui {

bool AccessSettings::Apply(std::string_view attribute, std::string_view value) {
  if (attribute == "tab-order") {
    auto order = ParseInt(value);
    if (!order) return false;
    tabOrder = *order;
    return true;
  }
  if (attribute == "default" || attribute == "cancel" || attribute == "accessible") {
    auto flag = ParseBool(value);
    if (!flag) return false;
    (attribute == "default" ? isDefault : attribute == "cancel" ? isCancel : exposed) = *flag;
    return true;
  }
  if (attribute == "focus-place") {
    auto place = ParseRect(value);
    if (!place) return false;
    focusPlace = *place;
    return true;
  }
  if (attribute == "accessible-name") {
    name.Set(ParseText(value));
    return true;
  }
  // CControlUI::ApplyAttribute asks here last, so this false becomes its own result.
  return false;
}

}  // namespace skinui
