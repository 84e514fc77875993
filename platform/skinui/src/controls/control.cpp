/*
 * The base behaviour of controls: skin attributes, text, visibility, enabling, placement, layered
 * drawing and the description for screen readers. A control can be set up without a manager, but
 * repaints, layout requests and announcements need the one Attach gives it. SetText, SetVisible
 * and SetEnabled store the new state first and tell screen readers last, so whoever asks back
 * finds the new state. ApplyAttribute here only stores, without a repaint or an announcement of
 * its own.
 */
#include "skinui/control.h"

#include "access/access_item.h"
#include "access/access_settings.h"
#include "access/access_tree.h"
#include "controls/control_look.h"
#include "controls/lang_text.h"
#include "controls/layout_settings.h"
#include "input/input_event.h"
#include "manager/manager_state.h"
#include "render/shapes.h"
#include "skin/attribute_values.h"
#include "skinui/paint_manager.h"

CControlUI::CControlUI()
    : layout_(std::make_unique<skinui::LayoutSettings>()),
      look_(std::make_unique<skinui::ControlLook>()),
      text_(std::make_unique<skinui::LangText>()),
      access_(std::make_unique<skinui::AccessSettings>()) {}

CControlUI::~CControlUI() = default;

LPCWSTR CControlUI::GetClass() const { return L"ControlUI"; }

std::wstring CControlUI::GetName() const { return name_; }

void CControlUI::SetName(LPCWSTR name) { name_ = name ? name : L""; }

void CControlUI::SetText(LPCWSTR text) {
  text_->Set(text ? text : L"");
  OnTextChanged();
  Invalidate();
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::NameChange);
}

std::wstring CControlUI::GetText() const { return text_->Shown(); }

void CControlUI::OnTextChanged() {}

bool CControlUI::IsVisible() const { return visible_; }

void CControlUI::SetVisible(bool visible) {
  // Setting the same value again must not announce a Show or Hide that did not happen.
  if (visible_ == visible) return;
  visible_ = visible;
  if (manager_) {
    if (!visible && manager_->State().hot == this) manager_->State().hot = nullptr;
    // The focus may have been on this control or below it.
    manager_->State().focusCheck = true;
    manager_->State().RequestLayout();
    skinui::AccessTree::AnnounceShown(*this, visible);
  }
}

// Unlike IsVisible, which reads the control's own flag, this needs the flag set on every ancestor
// as well.
bool CControlUI::IsShown() const {
  for (const CControlUI* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool CControlUI::IsEnabled() const { return enabled_; }

void CControlUI::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
  // Buttons and edits take the focus only while enabled, so a focused control may have just lost
  // its right to it.
  if (manager_) manager_->State().focusCheck = true;
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::StateChange);
}

void CControlUI::SetBkImage(LPCWSTR file) {
  look_->picture = file ? file : L"";
  Invalidate();
}

std::wstring CControlUI::GetBkImage() const { return look_->picture; }

void CControlUI::NeedUpdate() {
  if (manager_) manager_->State().RequestLayout();
}

void CControlUI::Invalidate() {
  if (manager_) manager_->State().Repaint(rect_);
}

RECT CControlUI::GetPos() const {
  // A layout may still be pending; without this the rectangle of the previous one would be
  // returned.
  if (manager_) manager_->State().UpdateLayout();
  return rect_;
}

bool CControlUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "name") {
    name_ = skinui::ParseText(value);
    return true;
  }
  if (name == "text") {
    text_->Set(skinui::ParseText(value));
    OnTextChanged();
    return true;
  }
  if (name == "visible" || name == "enabled") {
    auto flag = skinui::ParseBool(value);
    if (!flag) return false;
    (name == "visible" ? visible_ : enabled_) = *flag;
    return true;
  }
  // The first of the three to accept the attribute ends the search. A malformed value is refused
  // by the settings that know the name, and the others are then asked too.
  return layout_->Apply(name, value) || look_->Apply(name, value) || access_->Apply(name, value);
}

void CControlUI::Attach(CPaintManagerUI* manager, CControlUI* parent) {
  manager_ = manager;
  parent_ = parent;
}

void CControlUI::Place(const RECT& rect) { rect_ = rect; }

CControlUI* CControlUI::ControlAt(POINT point) {
  // CContainerUI uses this same test as the gate to its children, so a hidden container hides them
  // from hit tests as well.
  return visible_ && skinui::Contains(rect_, point) ? this : nullptr;
}

CControlUI* CControlUI::ControlNamed(std::wstring_view name) { return name == name_ ? this : nullptr; }

void CControlUI::Draw(skinui::Canvas& canvas) {
  if (!visible_ || skinui::IsEmpty(rect_)) return;
  // Later layers cover earlier ones: the state picture lies over the background, the content over
  // both, and the border comes last so that nothing hides it.
  skinui::ClipScope clip(canvas, rect_);
  DrawFill(canvas);
  DrawPicture(canvas);
  DrawStatePicture(canvas);
  DrawContent(canvas);
  DrawFrame(canvas);
}

void CControlUI::OnInput(skinui::InputEvent&) {}

bool CControlUI::TakesFocus() const { return false; }

bool CControlUI::DoDefaultAction() { return false; }

size_t CControlUI::ChildCount() const { return 0; }

CControlUI* CControlUI::ChildAt(size_t) const { return nullptr; }

std::optional<skinui::AccessRole> CControlUI::AccessibleRole() const { return std::nullopt; }

void CControlUI::Describe(skinui::AccessItem& item) const {
  item.role = AccessibleRole().value_or(skinui::AccessRole::StaticText);
  // A name from the skin wins over the text. GetText is virtual, so a derived control's own text
  // is the one used.
  const std::wstring& named = access_->name.Shown();
  item.name = named.empty() ? GetText() : named;
  const bool shown = IsShown();
  item.focusable = shown && TakesFocus();
  item.focused = manager_ && manager_->State().focused == this;
  item.unavailable = !enabled_;
  item.invisible = !shown;
  item.isDefault = access_->isDefault;
  item.location = shown ? rect_ : RECT{};
}

void CControlUI::DrawFill(skinui::Canvas& canvas) {
  // The top 8 bits of the colour are its alpha: 0x80000000 gives 0x80 and is drawn, while
  // 0x00FFFFFF and the default 0 give 0 and are skipped.
  if (look_->fill >> 24) skinui::FillRoundRect(canvas, rect_, look_->radius.cx, look_->radius.cy, look_->fill);
}

void CControlUI::DrawPicture(skinui::Canvas& canvas) {
  if (look_->picture.empty() || !manager_) return;
  const skinui::Image* image = manager_->State().images.Get(look_->picture);
  if (!image) return;
  RECT source{0, 0, image->width, image->height};
  RECT dest = rect_;
  if (look_->pictureCentered) {
    // With the control spanning 10 to 110 and a picture 40 wide, x is (120 - 40) / 2 = 40, leaving
    // 30 on either side. A larger picture overhangs and is cut by the clip in Draw.
    LONG x = (rect_.left + rect_.right - image->width) / 2, y = (rect_.top + rect_.bottom - image->height) / 2;
    dest = RECT{x, y, x + image->width, y + image->height};
  }
  skinui::DrawImage(canvas, *image, source, dest, look_->pictureCorners);
}

void CControlUI::DrawStatePicture(skinui::Canvas&) {}

void CControlUI::DrawContent(skinui::Canvas&) {}

void CControlUI::DrawFrame(skinui::Canvas& canvas) {
  if (look_->border >> 24)
    skinui::StrokeRoundRect(canvas, rect_, look_->radius.cx, look_->radius.cy, look_->borderWidth, look_->border);
}
