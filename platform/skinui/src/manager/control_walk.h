// Walking a control tree in document order (a control before its children).
#pragma once

#include "skinui/control.h"

namespace skinui {

template <typename Visit>
void ForEachControl(CControlUI& control, const Visit& visit) {
  visit(control);
  for (size_t i = 0; i < control.ChildCount(); ++i) ForEachControl(*control.ChildAt(i), visit);
}

}  // namespace skinui
