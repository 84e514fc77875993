/*
 * Keeps child controls and hands on to them what reaches the container: the manager, placement,
 * hit tests, name searches and drawing. The order of children_ is the stacking order, drawn first
 * to last and hit-tested last to first. Place gives each visible child its rectangle independently
 * of its siblings, so children may overlap.
 */
#include "skinui/container.h"

#include "controls/layout_settings.h"
#include "render/canvas.h"

LPCWSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

bool CContainerUI::Add(CControlUI* child) {
  if (!child) return false;
  // children_ holds smart pointers, so from here on the container owns the child and the caller
  // must not delete it.
  children_.emplace_back(child);
  child->Attach(GetManager(), this);
  NeedUpdate();
  return true;
}

void CContainerUI::Attach(CPaintManagerUI* manager, CControlUI* parent) {
  CControlUI::Attach(manager, parent);
  // Children added before the container had a manager receive it here, down through nested
  // containers.
  for (auto& child : children_) child->Attach(manager, this);
}

RECT CContainerUI::FloatingRect(const CControlUI& child) const {
  const skinui::LayoutSettings& layout = child.Layout();
  LONG left = rect_.left + layout.pos.x, top = rect_.top + layout.pos.y;
  // A width of 0 reaches to the container's right edge. With rect_.left 100, pos.x 20 and width 50
  // the child spans 120 to 170.
  LONG right = layout.width > 0 ? left + layout.width : rect_.right;
  LONG bottom = layout.height > 0 ? top + layout.height : rect_.bottom;
  return RECT{left, top, right, bottom};
}

void CContainerUI::Place(const RECT& rect) {
  CControlUI::Place(rect);
  for (auto& child : children_) {
    // A hidden child keeps its old rectangle; SetVisible requests a new layout when it shows
    // again.
    if (!child->IsVisible()) continue;
    const skinui::LayoutSettings& layout = child->Layout();
    if (layout.floating) {
      child->Place(FloatingRect(*child));
      continue;
    }
    RECT r{rect.left + layout.padding.left, rect.top + layout.padding.top, rect.right - layout.padding.right,
           rect.bottom - layout.padding.bottom};
    // A fixed width overrides the right padding, which then has no effect.
    if (layout.width > 0) r.right = r.left + layout.width;
    if (layout.height > 0) r.bottom = r.top + layout.height;
    child->Place(r);
  }
}

CControlUI* CContainerUI::ControlAt(POINT point) {
  // A point outside the container finds no child either, which matches the clip in Draw.
  if (!CControlUI::ControlAt(point)) return nullptr;
  // Later children are drawn over earlier ones, so they are asked first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (CControlUI* found = (*it)->ControlAt(point)) return found;
  return this;
}

CControlUI* CContainerUI::ControlNamed(std::wstring_view name) {
  if (CControlUI* self = CControlUI::ControlNamed(name)) return self;
  for (auto& child : children_)
    if (CControlUI* found = child->ControlNamed(name)) return found;
  return nullptr;
}

size_t CContainerUI::ChildCount() const { return children_.size(); }

CControlUI* CContainerUI::ChildAt(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

void CContainerUI::Draw(skinui::Canvas& canvas) {
  if (!IsVisible() || skinui::IsEmpty(rect_)) return;
  CControlUI::Draw(canvas);
  skinui::ClipScope clip(canvas, rect_);
  for (auto& child : children_) child->Draw(canvas);
}
