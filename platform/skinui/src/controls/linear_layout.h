// Placing a layout's children one after another along one axis: fixed sizes kept, the
// rest shared among the children without one, invisible children skipped, floating
// children at their position.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "skinui/control.h"

namespace skinui {

enum class Axis { Vertical, Horizontal };

void PlaceInLine(Axis axis, const RECT& area, const std::vector<std::unique_ptr<CControlUI>>& children,
                 const std::function<RECT(const CControlUI&)>& floatingRect);

}  // namespace skinui
