// CVerticalLayoutUI: children from top to bottom. A child with a fixed height keeps it; the
// others share what is left. Invisible children take no room.
#pragma once

#include "skinui/container.h"

class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCWSTR GetClass() const override;
  void Place(const RECT& rect) override;
};
