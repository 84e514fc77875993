// What a control's skin says about the keyboard and screen readers: its place in the Tab
// order, whether Enter (default) or Esc (cancel) presses it, where its focus mark goes, the
// name a screen reader is told when the control shows no text of its own, and whether a
// screen reader is told of it at all.
#pragma once

#include <optional>
#include <string_view>

#include "controls/lang_text.h"
#include "win32/api.h"

namespace skinui {

struct AccessSettings {
  int tabOrder = 0;
  bool isDefault = false;
  bool isCancel = false;
  bool exposed = true;
  // Insets from the control's rectangle (negative: outside it); the skin's inset otherwise.
  std::optional<RECT> focusPlace;
  LangText name;

  // Attributes "tab-order", "default", "cancel", "accessible", "focus-place",
  // "accessible-name" ("#KEY" is looked up). False for an unknown name or a malformed value.
  bool Apply(std::string_view name, std::string_view value);
};

}  // namespace skinui
