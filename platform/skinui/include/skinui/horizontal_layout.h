// CHorizontalLayoutUI: children from left to right. A child with a fixed width keeps it;
// the others share what is left. Invisible children take no room.
#pragma once

#include "skinui/container.h"

class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCWSTR GetClass() const override;
  void Place(const RECT& rect) override;
};
