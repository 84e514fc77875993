// CLabelUI: a control showing one text in a skin font, colour and alignment.
#pragma once

#include <memory>

#include "skinui/control.h"

namespace skinui {
struct TextLook;
struct TextStyle;
}

class CLabelUI : public CControlUI {
 public:
  CLabelUI();
  ~CLabelUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;
  std::optional<skinui::AccessRole> AccessibleRole() const override;

 protected:
  void DrawContent(skinui::Canvas& canvas) override;
  // The colour for the control's state; buttons add their hot colour.
  virtual DWORD CurrentTextColor() const;
  // The area the text is drawn in: the control minus its text padding.
  virtual RECT TextRect() const;
  skinui::TextStyle CurrentTextStyle() const;
  const skinui::TextLook& TextLookOf() const { return *textLook_; }

 private:
  std::unique_ptr<skinui::TextLook> textLook_;
};
