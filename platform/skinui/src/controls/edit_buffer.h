// The text of a one-line edit with its selection: the editing operations, independent of
// drawing. Positions are code-point indices; the caret is the selection's moving end.
#pragma once

#include <string>

namespace skinui {

class EditBuffer {
 public:
  const std::u32string& Text() const { return text_; }
  void SetText(std::u32string text);

  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return std::min(anchor_, caret_); }
  size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u32string SelectedText() const;

  // Moves the caret; with `extend` the anchor stays, so the selection grows or shrinks.
  void MoveTo(size_t position, bool extend);
  void Select(size_t anchor, size_t caret);
  void SelectAll();

  // Replaces the selection (or inserts at the caret); control characters are dropped.
  void Insert(std::u32string_view text);
  // Deletes the selection, else the code point before (backward) or after the caret.
  // False when nothing changed.
  bool Erase(bool backward);

 private:
  std::u32string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
};

}  // namespace skinui
