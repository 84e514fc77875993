// What a screen reader is told of one control, in terms any host can pass on (MSAA on
// Windows): role, name, value, state, place and the name of its default action.
#pragma once

#include <string>

#include "win32/api.h"

namespace skinui {

enum class AccessRole { PushButton, CheckButton, StaticText, EditableText, ProgressBar };

// Changes screen readers are told of, per control.
enum class AccessEvent { Focus, StateChange, ValueChange, NameChange, Show, Hide };

struct AccessItem {
  AccessRole role = AccessRole::StaticText;
  std::wstring name;
  std::wstring value;
  std::wstring defaultAction;  // empty: none
  bool focusable = false;
  bool focused = false;
  bool checked = false;
  bool unavailable = false;
  bool invisible = false;
  bool isDefault = false;
  bool readOnly = false;
  RECT location{};  // client coordinates; empty while invisible
};

}  // namespace skinui
