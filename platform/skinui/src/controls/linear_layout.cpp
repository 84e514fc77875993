/*
 * Places children in two passes: the first adds up fixed sizes and paddings and counts the
 * flexible children, the second moves a pen along the axis and gives each child its rectangle.
 * Both must skip the same children, or the countdown of flexible ones would not end at the last of
 * them.
 */
#include "controls/linear_layout.h"

#include <algorithm>
#include <utility>

#include "controls/layout_settings.h"

namespace skinui {

void PlaceInLine(Axis axis, const RECT& area, const std::vector<std::unique_ptr<CControlUI>>& children,
                 const std::function<RECT(const CControlUI&)>& floatingRect) {
  const bool vertical = axis == Axis::Vertical;
  auto along = [&](const RECT& r) { return vertical ? std::pair(r.top, r.bottom) : std::pair(r.left, r.right); };
  auto fixedAlong = [&](const LayoutSettings& s) { return vertical ? s.height : s.width; };

  // What the children with a fixed size and all paddings take; the others share the rest.
  auto [start, end] = along(area);
  LONG taken = 0;
  int flexible = 0;
  for (const auto& child : children) {
    if (!child->IsVisible() || child->Layout().floating) continue;
    auto [before, after] = along(child->Layout().padding);
    taken += before + after + fixedAlong(child->Layout());
    if (fixedAlong(child->Layout()) == 0) ++flexible;
  }
  // With 100 pixels, one child fixed at 30 and three flexible ones, the share is 23 and the extra
  // 1. When the fixed sizes overfill the area, both are 0 rather than negative.
  LONG share = flexible ? std::max<LONG>(0, (end - start - taken) / flexible) : 0;
  LONG extra = flexible ? std::max<LONG>(0, end - start - taken - share * flexible) : 0;

  LONG pen = start;
  for (const auto& child : children) {
    if (!child->IsVisible()) continue;
    const LayoutSettings& layout = child->Layout();
    if (layout.floating) {
      child->Place(floatingRect(*child));
      continue;
    }
    LONG size = fixedAlong(layout);
    // The last flexible child takes the division's remainder, giving 23, 23 and 24, so the line
    // ends exactly at the area's edge.
    if (size == 0) size = share + (--flexible == 0 ? extra : 0);
    RECT r;
    if (vertical) {
      r.top = pen + layout.padding.top;
      r.bottom = r.top + size;
      r.left = area.left + layout.padding.left;
      r.right = layout.width > 0 ? r.left + layout.width : area.right - layout.padding.right;
      pen = r.bottom + layout.padding.bottom;
    } else {
      r.left = pen + layout.padding.left;
      r.right = r.left + size;
      r.top = area.top + layout.padding.top;
      r.bottom = layout.height > 0 ? r.top + layout.height : area.bottom - layout.padding.bottom;
      pen = r.right + layout.padding.right;
    }
    child->Place(r);
  }
}

}  // namespace skinui
