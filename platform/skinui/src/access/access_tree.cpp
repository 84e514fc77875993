/*
 * Numbers the controls screen readers are told of by walking the control tree afresh whenever a
 * number is needed; no list is kept, so a number is a position in that walk plus one. Questions
 * from a host go from number to control through Control. Changes go the other way: Announce finds
 * the control's number with ChildOf and hands it to the HostLink.
 */
#include "access/access_tree.h"

#include "access/access_settings.h"
#include "manager/control_walk.h"
#include "manager/host_link.h"
#include "manager/manager_state.h"
#include "skinui/paint_manager.h"

namespace skinui {
namespace {

// Visibility is left out on purpose of numbering: a hidden control keeps its place, so the numbers
// of those after it do not shift.
bool Exposed(const CControlUI& control) { return control.Access().exposed && control.AccessibleRole(); }

std::vector<CControlUI*> ExposedControls(CControlUI* root) {
  std::vector<CControlUI*> found;
  if (root)
    ForEachControl(*root, [&](CControlUI& c) {
      if (Exposed(c)) found.push_back(&c);
    });
  return found;
}

}  // namespace

UINT DefaultActionMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"skinui.DoDefaultAction");
  return message;
}

HWND AccessTree::Window() const { return manager_ ? manager_->State().window : nullptr; }

std::vector<CControlUI*> AccessTree::Children() const {
  return manager_ ? ExposedControls(manager_->GetRoot()) : std::vector<CControlUI*>{};
}

int AccessTree::Count() const { return int(Children().size()); }

CControlUI* AccessTree::Control(int child) const {
  std::vector<CControlUI*> all = Children();
  return child >= 1 && size_t(child) <= all.size() ? all[size_t(child) - 1] : nullptr;
}

std::optional<AccessItem> AccessTree::Item(int child) const {
  CControlUI* control = Control(child);
  if (!control) return std::nullopt;
  // Describe copies the control's rectangle, so a pending layout has to run first.
  manager_->State().UpdateLayout();
  AccessItem item;
  control->Describe(item);
  return item;
}

int AccessTree::Focused() const {
  if (!manager_ || !manager_->State().focused) return 0;
  return ChildOf(*manager_->State().focused);
}

int AccessTree::At(POINT point) const {
  if (!manager_) return 0;
  // The control hit may be one screen readers are not told of; its nearest exposed ancestor then
  // answers for it.
  for (CControlUI* c = manager_->FindControl(point); c; c = c->GetParent())
    if (Exposed(*c)) return ChildOf(*c);
  return 0;
}

bool AccessTree::Focus(int child) {
  CControlUI* control = Control(child);
  if (!control || !control->IsShown() || !control->TakesFocus()) return false;
  manager_->State().SetFocus(control);
  return true;
}

bool AccessTree::DoDefaultAction(int child) {
  CControlUI* control = Control(child);
  if (!control || !control->IsShown() || !control->IsEnabled()) return false;
  // A control says that it has an action by naming one in Describe, as CButtonUI does with
  // "Press"; an empty name means there is nothing to perform.
  AccessItem item;
  control->Describe(item);
  if (item.defaultAction.empty()) return false;
  HWND window = Window();
  if (window && DefaultActionMessage())
    return ::PostMessageW(window, DefaultActionMessage(), WPARAM(child), 0) != FALSE;
  return control->DoDefaultAction();
}

int AccessTree::ChildOf(const CControlUI& control) {
  if (!control.GetManager() || !Exposed(control)) return 0;
  std::vector<CControlUI*> all = ExposedControls(control.GetManager()->GetRoot());
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == &control) return int(i) + 1;
  return 0;
}

void AccessTree::Announce(const CControlUI& control, AccessEvent event) {
  CPaintManagerUI* manager = control.GetManager();
  HostLink* host = manager ? manager->State().Host() : nullptr;
  if (!host) return;
  if (int child = ChildOf(control)) host->AccessibleEvent(event, child);
}

void AccessTree::AnnounceShown(const CControlUI& control, bool shown) {
  CPaintManagerUI* manager = control.GetManager();
  if (!manager || !manager->State().Host()) return;
  if (control.GetParent() && !control.GetParent()->IsShown()) return;  // nothing shows or hides
  // The control itself changed its flag; below it only controls that are visible of their own
  // accord show or hide with it.
  auto visit = [&](CControlUI& c, const auto& self) -> void {
    Announce(c, shown ? AccessEvent::Show : AccessEvent::Hide);
    for (size_t i = 0; i < c.ChildCount(); ++i)
      if (c.ChildAt(i)->IsVisible()) self(*c.ChildAt(i), self);
  };
  // The lambda gets itself as an argument because it cannot use its own name while its type is
  // being deduced.
  visit(const_cast<CControlUI&>(control), visit);
}

}  // namespace skinui
