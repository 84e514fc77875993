// What a rich edit keeps: its inset, flags, the wrapped lines of its text and its scroll bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/scroll_bar.h"
#include "text/text_layout.h"

namespace skinui {

struct RichEditState {
  RECT inset{};
  bool multiline = true;
  bool readOnly = false;
  bool vscroll = false;
  ScrollBar bar;
  // The shown text broken into lines for `wrapWidth`; rebuilt when either changes.
  std::wstring source;
  std::u32string text;
  std::vector<TextLine> lines;
  int wrapWidth = -1;

  // Attributes "inset", "rich" (false only: plain text), "multiline", "readonly", "vscroll".
  bool Apply(std::string_view name, std::string_view value);
};

}  // namespace skinui
