// CRichEditUI: a multi-line text view with word wrap, an inset, and a vertical scroll bar
// (the skin's default style) when the text is taller than the view. Here it shows plain
// text read-only: the mouse wheel and the scroll bar scroll it, even while disabled.
#pragma once

#include <memory>

#include "skinui/label.h"

namespace skinui {
struct RichEditState;
}

class CRichEditUI : public CLabelUI {
 public:
  CRichEditUI();
  ~CRichEditUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;

  void SetReadOnly(bool readOnly = true);
  bool IsReadOnly() const;
  // Scroll position in pixels from the top, clamped to [0, range]; the range is how much
  // taller the text is than the view (0 without a scroll bar). Each brings the layout up
  // to date first.
  void SetScrollPos(int y);
  int GetScrollPos() const;
  int GetScrollRange() const;

  void OnInput(skinui::InputEvent& event) override;
  void Place(const RECT& rect) override;
  // A read-only view takes the focus even while disabled, so its text can be scrolled by
  // keys (arrows, page keys, Home, End).
  bool TakesFocus() const override;
  std::optional<skinui::AccessRole> AccessibleRole() const override;
  // Editable text, read-only when so; the value is the whole text.
  void Describe(skinui::AccessItem& item) const override;

 protected:
  void DrawContent(skinui::Canvas& canvas) override;
  void OnTextChanged() override;

 private:
  // The scroll position a key asks for; false for a key the view does not act on.
  bool ScrollByKey(UINT key, int line, int page);
  std::unique_ptr<skinui::RichEditState> state_;
};
