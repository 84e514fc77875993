// CTextUI: a label whose text wraps onto further lines when it is wider than the control.
#pragma once

#include "skinui/label.h"

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  LPCWSTR GetClass() const override;
};
