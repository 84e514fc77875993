// The keyboard focus of a window: moving it by Tab, moving it on when its control goes,
// the default and cancel buttons, and the focus mark.
#include <algorithm>

#include "access/access_item.h"
#include "access/access_settings.h"
#include "access/access_tree.h"
#include "input/input_event.h"
#include "manager/control_walk.h"
#include "manager/manager_state.h"
#include "render/shapes.h"
#include "skinui/paint_manager.h"

namespace skinui {
namespace {

bool CanFocus(const CControlUI& control) { return control.IsShown() && control.TakesFocus(); }

// Every control of the tree in Tab order: by the skin's tab-order, then in document order.
std::vector<CControlUI*> TabOrder(CControlUI* root) {
  std::vector<CControlUI*> order;
  if (root) ForEachControl(*root, [&](CControlUI& c) { order.push_back(&c); });
  // The stable sort matters: tree order 1, 0, 1 becomes 0, 1, 1 with the two equal controls still
  // in document order.
  std::stable_sort(order.begin(), order.end(),
                   [](CControlUI* a, CControlUI* b) { return a->Access().tabOrder < b->Access().tabOrder; });
  return order;
}

// The first control from `from` (excluded) on that can take the focus, around the end.
CControlUI* NextFocusable(const std::vector<CControlUI*>& order, CControlUI* from, bool forward) {
  const size_t n = order.size();
  auto at = std::find(order.begin(), order.end(), from);
  // Without a starting control, the start is chosen so the first step lands on an end: n - 1 steps
  // forward to index 0, and 0 steps back to n - 1. For an empty list n - 1 wraps, but the loop
  // below then never runs.
  size_t start = at != order.end() ? size_t(at - order.begin()) : (forward ? n - 1 : 0);
  // The last step, n, comes back to the start itself, so a lone focusable control is found again
  // instead of null.
  for (size_t step = 1; step <= n; ++step) {
    CControlUI* c = order[forward ? (start + step) % n : (start + n - step) % n];
    if (CanFocus(*c)) return c;
  }
  return nullptr;
}

void Tell(CControlUI* control, InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  control->OnInput(event);
}

}  // namespace

void ManagerState::SetFocus(CControlUI* control) {
  if (control == focused) return;
  CControlUI* old = focused;
  // The mark's place depends on `focused`, so it is repainted once before the change to erase the
  // old mark and once after it to draw the new one.
  if (keyboardUsed) Repaint(FocusMarkPlace());
  focused = control;
  if (keyboardUsed) Repaint(FocusMarkPlace());
  // The controls are told only after `focused` has changed, so a handler that looks at it sees the
  // new state. The old control hears of its loss before the new one hears of its gain.
  if (old) Tell(old, InputEvent::Kind::FocusOut);
  if (control) {
    Tell(control, InputEvent::Kind::FocusIn);
    AccessTree::Announce(*control, AccessEvent::Focus);
  }
}

void ManagerState::MoveFocus(bool forward) {
  std::vector<CControlUI*> order = TabOrder(root.get());
  if (order.empty()) return;
  if (CControlUI* next = NextFocusable(order, focused, forward)) SetFocus(next);
}

void ManagerState::SettleFocus() {
  if (!focusCheck) return;
  // The flag is cleared first, so a handler called by SetFocus below can ask for another check.
  focusCheck = false;
  if (!focused || CanFocus(*focused)) return;
  // The order also holds controls that cannot take the focus, so the hidden or disabled one is
  // still found in it and the search goes on from its place.
  std::vector<CControlUI*> order = TabOrder(root.get());
  SetFocus(NextFocusable(order, focused, true));
}

CControlUI* ManagerState::MarkedControl(bool cancel) const {
  CControlUI* found = nullptr;
  if (root)
    ForEachControl(*root, [&](CControlUI& c) {
      const AccessSettings& access = c.Access();
      // Enablement is not tested: a disabled button is still the one returned, and no later marked
      // button takes its place.
      if (!found && (cancel ? access.isCancel : access.isDefault) && c.IsShown()) found = &c;
    });
  return found;
}

void ManagerState::UseKeyboard() {
  if (keyboardUsed) return;
  keyboardUsed = true;
  // MoveFocus may end on the control that already has the focus, where SetFocus returns early;
  // this repaint makes the mark appear then.
  Repaint(FocusMarkPlace());
}

RECT ManagerState::FocusMarkPlace() {
  const FocusMarkStyle& style = skin.focusMark;
  // A colour with zero alpha means the skin wants no mark. The empty result makes both Repaint and
  // DrawFocusMark do nothing.
  if (!focused || !(style.color >> 24) || !focused->IsShown()) return RECT{};
  RECT r = focused->GetPos();
  const int inset = style.inset;
  // These are distances from the control's four edges, not a position: an inset of 2 turns
  // 10,10,110,40 into 12,12,108,38.
  const RECT in = focused->Access().focusPlace.value_or(RECT{inset, inset, inset, inset});
  return RECT{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
}

void ManagerState::DrawFocusMark() {
  if (!keyboardUsed) return;
  RECT place = FocusMarkPlace();
  if (IsEmpty(place)) return;
  const FocusMarkStyle& style = skin.focusMark;
  StrokeRoundRect(canvas, place, style.radius, style.radius, style.width, style.color);
}

}  // namespace skinui
