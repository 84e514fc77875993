/*
 * Shows a value within a range as a picture stretched over the filled part, and reports it to
 * accessibility as a percentage. SetValue clamps, repaints and announces, while DrawStatePicture
 * asks ProgressLook how many pixels are filled.
 */
#include "skinui/progress.h"

#include <algorithm>

#include "access/access_item.h"
#include "access/access_tree.h"
#include "controls/progress_look.h"
#include "manager/manager_state.h"
#include "skinui/paint_manager.h"

CProgressUI::CProgressUI() : progress_(std::make_unique<skinui::ProgressLook>()) {}

CProgressUI::~CProgressUI() = default;

LPCWSTR CProgressUI::GetClass() const { return L"ProgressUI"; }

bool CProgressUI::ApplyAttribute(std::string_view name, std::string_view value) {
  return progress_->Apply(name, value) || CLabelUI::ApplyAttribute(name, value);
}

int CProgressUI::GetMinValue() const { return progress_->min; }

int CProgressUI::GetMaxValue() const { return progress_->max; }

int CProgressUI::GetValue() const { return progress_->value; }

void CProgressUI::SetValue(int value) {
  // The upper bound is raised to min if max lies below it, because std::clamp is undefined for
  // reversed bounds.
  value = std::clamp(value, progress_->min, std::max(progress_->min, progress_->max));
  // Comparing after the clamp means repeated calls past the end of the range cause no repaint or
  // announcement.
  if (value == progress_->value) return;
  progress_->value = value;
  Invalidate();
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::ValueChange);
}

std::optional<skinui::AccessRole> CProgressUI::AccessibleRole() const { return skinui::AccessRole::ProgressBar; }

void CProgressUI::Describe(skinui::AccessItem& item) const {
  CLabelUI::Describe(item);
  const int range = progress_->max - progress_->min;
  // With min 50, max 250 and value 100 this gives 50 * 100 / 200 = 25. An empty range reports 0
  // and avoids a division by zero.
  const int percent = range > 0 ? (progress_->value - progress_->min) * 100 / range : 0;
  item.value = std::to_wstring(percent) + L"%";
}

void CProgressUI::DrawStatePicture(skinui::Canvas& canvas) {
  int filled = progress_->FilledWidth(rect_.right - rect_.left);
  if (filled <= 0 || progress_->bar.empty() || !GetManager()) return;
  const skinui::Image* image = GetManager()->State().images.Get(progress_->bar);
  if (!image) return;
  // The whole picture is scaled into the filled part, not cut off at its end.
  RECT dest{rect_.left, rect_.top, rect_.left + filled, rect_.bottom};
  skinui::DrawImage(canvas, *image, RECT{0, 0, image->width, image->height}, dest, progress_->barCorners);
}
