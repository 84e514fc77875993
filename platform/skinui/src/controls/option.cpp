/*
 * Turns a button into a check box: activation flips the selected flag, which picks the picture
 * strip and the accessible state. Changes at run time go through Selected(), which repaints,
 * announces and notifies; the "selected" attribute just sets the flag.
 */
#include "skinui/option.h"

#include <algorithm>

#include "access/access_item.h"
#include "access/access_tree.h"
#include "controls/state_strip.h"
#include "skin/attribute_values.h"
#include "skinui/paint_manager.h"

COptionUI::COptionUI() : selectedStrip_(std::make_unique<skinui::StateStrip>()) {
  // In a constructor this call runs this class's own version, which needs selectedStrip_ to exist
  // already.
  ApplyAttribute("align", "left");
}

COptionUI::~COptionUI() = default;

LPCWSTR COptionUI::GetClass() const { return L"OptionUI"; }

bool COptionUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "selected") {
    auto flag = skinui::ParseBool(value);
    if (!flag) return false;
    selected_ = *flag;
    return true;
  }
  return selectedStrip_->Apply("selected-states", name, value) || CButtonUI::ApplyAttribute(name, value);
}

void COptionUI::Selected(bool selected, bool sendNotify) {
  // Setting the same state again repaints nothing and sends no second notification.
  if (selected_ == selected) return;
  selected_ = selected;
  Invalidate();
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::StateChange);
  if (sendNotify && GetManager()) GetManager()->SendNotify(this, L"selectchanged");
}

void COptionUI::Activate() {
  CButtonUI::Activate();
  Selected(!selected_, true);
}

std::optional<skinui::AccessRole> COptionUI::AccessibleRole() const { return skinui::AccessRole::CheckButton; }

void COptionUI::Describe(skinui::AccessItem& item) const {
  CButtonUI::Describe(item);
  item.checked = selected_;
  item.defaultAction = selected_ ? L"Uncheck" : L"Check";
}

const skinui::StateStrip& COptionUI::CurrentStrip() const {
  // Without a picture for the selected state, the ordinary strip is used for both.
  if (!selected_ || selectedStrip_->file.empty()) return Strip();
  return *selectedStrip_;
}

RECT COptionUI::TextRect() const {
  // With the box drawn into a part of the option, the text begins after the box, or at
  // its padding if that lies further right.
  RECT r = CButtonUI::TextRect();
  // For an option at left 100 with a text padding of 4 and a box ending at 16, the text starts at
  // 116, not 104.
  if (Strip().dest) r.left = std::max(r.left, rect_.left + Strip().dest->right);
  return r;
}
