/*
 * Draws a control's text in a look set by attributes. DrawContent takes the text resolved for the
 * current language, insets the control's rectangle by the padding and builds the style anew on
 * each draw, so a changed look needs no cache to be reset.
 */
#include "skinui/label.h"

#include "access/access_item.h"
#include "controls/lang_text.h"
#include "controls/text_look.h"
#include "manager/manager_state.h"
#include "skinui/paint_manager.h"

CLabelUI::CLabelUI() : textLook_(std::make_unique<skinui::TextLook>()) {}

CLabelUI::~CLabelUI() = default;

LPCWSTR CLabelUI::GetClass() const { return L"LabelUI"; }

// The base class is asked first, so a name it accepts never reaches the text look.
bool CLabelUI::ApplyAttribute(std::string_view name, std::string_view value) {
  return CControlUI::ApplyAttribute(name, value) || textLook_->Apply(name, value);
}

std::optional<skinui::AccessRole> CLabelUI::AccessibleRole() const { return skinui::AccessRole::StaticText; }

DWORD CLabelUI::CurrentTextColor() const {
  // Zero means no disabled colour was set, and the normal one is kept.
  if (!IsEnabled() && textLook_->disabledColor) return textLook_->disabledColor;
  return textLook_->color;
}

RECT CLabelUI::TextRect() const {
  const RECT& p = textLook_->padding;
  return RECT{rect_.left + p.left, rect_.top + p.top, rect_.right - p.right, rect_.bottom - p.bottom};
}

skinui::TextStyle CLabelUI::CurrentTextStyle() const {
  // The manager is dereferenced here, so callers must check it first, as DrawContent does.
  skinui::ManagerState& state = GetManager()->State();
  skinui::TextStyle style;
  style.face = &state.Font(textLook_->font);
  style.underline = state.FontSpecOf(textLook_->font).underline;
  style.color = CurrentTextColor();
  style.halign = textLook_->halign;
  style.valign = textLook_->valign;
  style.wrap = textLook_->wrap;
  return style;
}

void CLabelUI::DrawContent(skinui::Canvas& canvas) {
  const std::wstring& text = Text().Shown();
  if (text.empty() || !GetManager()) return;
  skinui::DrawText(canvas, TextRect(), text, CurrentTextStyle());
}
