/*
 * A push button run by three flags: pointer over it, mouse press under way, Space held down.
 * OnInput changes the flags and asks for a repaint; DrawStatePicture and CurrentTextColor turn
 * them into a look. Mouse release, Space release, Enter and the accessible default action all end
 * in Activate, which sends "click" through the manager.
 */
#include "skinui/button.h"

#include "access/access_item.h"
#include "controls/state_strip.h"
#include "controls/text_look.h"
#include "input/input_event.h"
#include "render/canvas.h"
#include "skin/attribute_values.h"
#include "skinui/paint_manager.h"

// strip_ has to exist before the call, since ApplyAttribute offers "align" to it before the label.
CButtonUI::CButtonUI() : strip_(std::make_unique<skinui::StateStrip>()) { ApplyAttribute("align", "center"); }

CButtonUI::~CButtonUI() = default;

LPCWSTR CButtonUI::GetClass() const { return L"ButtonUI"; }

bool CButtonUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "hot-color") {
    auto c = skinui::ParseColor(value);
    if (!c) return false;
    hotColor_ = *c;
    return true;
  }
  return strip_->Apply("states", name, value) || CLabelUI::ApplyAttribute(name, value);
}

void CButtonUI::SetEnabled(bool enabled) {
  // OnInput ignores a disabled button, so the release would go unseen; without this the button
  // would still look pressed when enabled again.
  if (!enabled) hot_ = pushed_ = keyPushed_ = false;
  CLabelUI::SetEnabled(enabled);
}

void CButtonUI::OnInput(skinui::InputEvent& event) {
  using Kind = skinui::InputEvent::Kind;
  if (!IsEnabled()) return;
  switch (event.kind) {
    case Kind::MouseEnter:
      hot_ = true;
      break;
    case Kind::MouseLeave:
      hot_ = false;
      break;
    case Kind::ButtonDown:
    case Kind::DoubleClick:
      pushed_ = true;
      break;
    case Kind::MouseMove:
      // A move reported from outside the rectangle clears hot_ but not pushed_, so a held button
      // goes from the Pushed picture to Hot, and back when the pointer returns.
      hot_ = skinui::Contains(rect_, event.point);
      break;
    case Kind::KeyDown:
      if (event.key == skinui::vk::kSpace) {
        event.handled = true;
        // Repeats of a held Space change nothing; the click comes with KeyUp.
        if (keyPushed_) return;
        keyPushed_ = true;
        break;
      }
      if (event.key == skinui::vk::kReturn) {
        event.handled = true;
        if (!event.repeat) Activate();
      }
      return;
    case Kind::KeyUp:
      if (event.key != skinui::vk::kSpace || !keyPushed_) return;
      event.handled = true;
      keyPushed_ = false;
      Invalidate();
      Activate();
      return;
    case Kind::FocusOut:
      if (!keyPushed_) return;
      keyPushed_ = false;
      break;
    case Kind::ButtonUp: {
      // Decided before pushed_ is cleared: a click needs both the press and the release on the
      // button.
      bool click = pushed_ && skinui::Contains(rect_, event.point);
      pushed_ = false;
      Invalidate();
      if (click) Activate();
      return;
    }
    default:
      return;
  }
  Invalidate();
}

bool CButtonUI::TakesFocus() const { return IsEnabled(); }

bool CButtonUI::DoDefaultAction() {
  if (!IsEnabled() || !IsShown()) return false;
  Activate();
  return true;
}

std::optional<skinui::AccessRole> CButtonUI::AccessibleRole() const { return skinui::AccessRole::PushButton; }

void CButtonUI::Describe(skinui::AccessItem& item) const {
  CLabelUI::Describe(item);
  item.defaultAction = L"Press";
}

void CButtonUI::Activate() {
  if (GetManager()) GetManager()->SendNotify(this, L"click");
}

const skinui::StateStrip& CButtonUI::CurrentStrip() const { return *strip_; }

void CButtonUI::DrawStatePicture(skinui::Canvas& canvas) {
  if (!GetManager()) return;
  skinui::ButtonState state = skinui::ButtonState::Normal;
  if (!IsEnabled()) state = skinui::ButtonState::Disabled;
  else if ((pushed_ && hot_) || keyPushed_) state = skinui::ButtonState::Pushed;
  else if (hot_ || pushed_) state = skinui::ButtonState::Hot;
  CurrentStrip().Draw(canvas, *GetManager(), rect_, state);
}

DWORD CButtonUI::CurrentTextColor() const {
  // A hotColor_ of 0 counts as not set and leaves the label's colour.
  if (IsEnabled() && (hot_ || pushed_) && hotColor_) return hotColor_;
  return CLabelUI::CurrentTextColor();
}
