// CProgressUI: a horizontal bar filled from the left in proportion to value within
// [min, max], with a picture stretched over the filled part.
#pragma once

#include <memory>

#include "skinui/label.h"

namespace skinui {
struct ProgressLook;
}

class CProgressUI : public CLabelUI {
 public:
  CProgressUI();
  ~CProgressUI() override;
  LPCWSTR GetClass() const override;
  bool ApplyAttribute(std::string_view name, std::string_view value) override;

  int GetMinValue() const;
  int GetMaxValue() const;
  int GetValue() const;
  // Clamped to [min, max].
  void SetValue(int value);

  std::optional<skinui::AccessRole> AccessibleRole() const override;
  // The value: the filled part in percent ("42%").
  void Describe(skinui::AccessItem& item) const override;

 protected:
  void DrawStatePicture(skinui::Canvas& canvas) override;

 private:
  std::unique_ptr<skinui::ProgressLook> progress_;
};
