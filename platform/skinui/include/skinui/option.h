// COptionUI: a button with a selected state (a check box). A click sends "click" first,
// then toggles the selection, which sends "selectchanged".
#pragma once

#include <memory>

#include "skinui/button.h"

class COptionUI : public CButtonUI {
 public:
  COptionUI();
  ~COptionUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;

  bool IsSelected() const { return selected_; }
  // Changes the selection; on a change sends "selectchanged" when sendNotify is true.
  void Selected(bool selected, bool sendNotify = true);

  std::optional<skinui::AccessRole> AccessibleRole() const override;
  void Describe(skinui::AccessItem& item) const override;

 protected:
  void Activate() override;
  const skinui::StateStrip& CurrentStrip() const override;
  RECT TextRect() const override;

 private:
  std::unique_ptr<skinui::StateStrip> selectedStrip_;
  bool selected_ = false;
};
