#include "controls/linear_layout.h"

#include <algorithm>
#include <utility>

#include "controls/layout_spec.h"

namespace skinui {

void PlaceInLine(Axis axis, const RECT& area, const std::vector<std::unique_ptr<CControlUI>>& children,
                 const std::function<RECT(const CControlUI&)>& floatingRect) {
  const bool vertical = axis == Axis::Vertical;
  auto along = [&](const RECT& r) { return vertical ? std::pair(r.top, r.bottom) : std::pair(r.left, r.right); };
  auto fixedAlong = [&](const LayoutSpec& s) { return vertical ? s.height : s.width; };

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
  LONG share = flexible ? std::max<LONG>(0, (end - start - taken) / flexible) : 0;
  LONG extra = flexible ? std::max<LONG>(0, end - start - taken - share * flexible) : 0;

  LONG pen = start;
  for (const auto& child : children) {
    if (!child->IsVisible()) continue;
    const LayoutSpec& spec = child->Layout();
    if (spec.floating) {
      child->Place(floatingRect(*child));
      continue;
    }
    LONG size = fixedAlong(spec);
    if (size == 0) size = share + (--flexible == 0 ? extra : 0);
    RECT r;
    if (vertical) {
      r.top = pen + spec.padding.top;
      r.bottom = r.top + size;
      r.left = area.left + spec.padding.left;
      r.right = spec.width > 0 ? r.left + spec.width : area.right - spec.padding.right;
      pen = r.bottom + spec.padding.bottom;
    } else {
      r.left = pen + spec.padding.left;
      r.right = r.left + size;
      r.top = area.top + spec.padding.top;
      r.bottom = spec.height > 0 ? r.top + spec.height : area.bottom - spec.padding.bottom;
      pen = r.right + spec.padding.right;
    }
    child->Place(r);
  }
}

}  // namespace skinui
