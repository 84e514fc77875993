// The control for a skin element name: control, label, text, button, option, progress,
// edit, richedit, container, column (vertical layout), row (horizontal layout).
#pragma once

#include <memory>
#include <string_view>

#include "skinui/control.h"

namespace skinui {

std::unique_ptr<CControlUI> MakeControl(std::string_view element);

}  // namespace skinui
