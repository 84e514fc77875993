/*
 * Lays out a control's children in a line from top to bottom, once the base class has placed the
 * control itself.
 */
#include "skinui/vertical_layout.h"

#include "controls/linear_layout.h"

LPCWSTR CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

void CVerticalLayoutUI::Place(const RECT& rect) {
  CControlUI::Place(rect);
  skinui::PlaceInLine(skinui::Axis::Vertical, rect, Children(),
                      [&](const CControlUI& child) { return FloatingRect(child); });
}
