/*
 * Edits text held as UTF-32, so one index step is one code point. A caret and an anchor mark the
 * selection; each operation clamps or recomputes both to stay within the text, and the selection
 * reads and edits rely on that instead of checking ranges again.
 */
#include "controls/edit_buffer.h"

#include <algorithm>

namespace skinui {

void EditBuffer::SetText(std::u32string text) {
  text_ = std::move(text);
  anchor_ = caret_ = text_.size();
}

std::u32string EditBuffer::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditBuffer::MoveTo(size_t position, bool extend) {
  caret_ = std::min(position, text_.size());
  if (!extend) anchor_ = caret_;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

void EditBuffer::SelectAll() { Select(0, text_.size()); }

void EditBuffer::Insert(std::u32string_view text) {
  std::u32string clean;
  for (char32_t c : text)
    if (c >= 0x20 && c != 0x7F) clean.push_back(c);
  // The start is taken before the text changes. With "abcd", anchor 3 and caret 1, inserting "X\n"
  // gives "aXd" and puts both ends at 2.
  size_t start = SelectionStart();
  text_.replace(start, SelectionEnd() - start, clean);
  anchor_ = caret_ = start + clean.size();
}

bool EditBuffer::Erase(bool backward) {
  if (HasSelection()) {
    Insert(U"");
    return true;
  }
  if (backward ? caret_ == 0 : caret_ >= text_.size()) return false;
  size_t at = backward ? caret_ - 1 : caret_;
  text_.erase(at, 1);
  anchor_ = caret_ = at;
  return true;
}

}  // namespace skinui
