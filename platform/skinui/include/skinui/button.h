// CButtonUI: a label that can be clicked. Its state picture is a horizontal strip of four
// equal slices: normal, hot (mouse over), pushed, disabled. A click (press and release
// over the button) sends "click".
#pragma once

#include <memory>

#include "skinui/label.h"

namespace skinui {
struct StateStrip;
}

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  ~CButtonUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;
  void OnInput(skinui::InputEvent& event) override;
  void SetEnabled(bool enabled = true) override;
  // Enabled buttons take the focus: Space presses them (a click on release), Enter clicks.
  bool TakesFocus() const override;
  bool DoDefaultAction() override;
  std::optional<skinui::AccessRole> AccessibleRole() const override;
  void Describe(skinui::AccessItem& item) const override;

 protected:
  // What a click does: sends "click".
  virtual void Activate();
  void DrawStatePicture(skinui::Canvas& canvas) override;
  DWORD CurrentTextColor() const override;
  // The strip drawn for the current state; options switch to their selected strip.
  virtual const skinui::StateStrip& CurrentStrip() const;
  const skinui::StateStrip& Strip() const { return *strip_; }

 private:
  std::unique_ptr<skinui::StateStrip> strip_;
  DWORD hotColor_ = 0;
  bool hot_ = false;
  bool pushed_ = false;
  bool keyPushed_ = false;  // Space is held down on the focused button
};
