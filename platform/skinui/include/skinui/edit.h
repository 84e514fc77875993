// CEditUI: a one-line text box: caret, typing, selection with mouse and keyboard, paste,
// and a hint text shown while it is empty. Typing sends "textchanged".
#pragma once

#include <memory>

#include "skinui/label.h"

namespace skinui {
class EditBuffer;
}

class CEditUI : public CLabelUI {
 public:
  CEditUI();
  ~CEditUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;

  void SetText(LPCWSTR text) override;
  std::wstring GetText() const override;
  // Hint shown while the box is empty; "#KEY" is looked up like a text.
  void SetTipValue(LPCWSTR hint);
  std::wstring GetTipValue() const;

  void OnInput(skinui::InputEvent& event) override;
  bool TakesFocus() const override;
  std::optional<skinui::AccessRole> AccessibleRole() const override;
  // Named by its hint unless the skin names it; the value is its text.
  void Describe(skinui::AccessItem& item) const override;

  // Selection as code-point indices [start, end); the caret is at `end`.
  void SetSel(int start, int end);
  int GetSelStart() const;
  int GetSelEnd() const;

 protected:
  void DrawContent(skinui::Canvas& canvas) override;

 private:
  // The code-point index nearest to a client x coordinate.
  size_t IndexAt(LONG x) const;
  // False for a key the edit does not act on.
  bool OnKey(UINT key, bool shift);
  void OnChar(UINT ch);
  void TextEdited();

  std::unique_ptr<skinui::EditBuffer> edit_;
  std::unique_ptr<skinui::LangText> hint_;
  DWORD hintColor_;
  float scroll_ = 0;  // pixels of text scrolled out at the left
  bool dragging_ = false;
};
