/*
 * Places itself through the base class, then lays its children out from left to right, asking
 * FloatingRect where the floating ones go.
 */
#include "skinui/horizontal_layout.h"

#include "controls/linear_layout.h"

LPCWSTR CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

void CHorizontalLayoutUI::Place(const RECT& rect) {
  CControlUI::Place(rect);
  skinui::PlaceInLine(skinui::Axis::Horizontal, rect, Children(),
                      [&](const CControlUI& child) { return FloatingRect(child); });
}
