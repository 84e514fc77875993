/*
 * Holds a four-state picture and draws the slice for the current state. The attribute prefix lets
 * one control own several strips through the same parser, such as "states" and "selected-states".
 */
#include "controls/state_strip.h"

#include "manager/manager_state.h"
#include "skin/attribute_values.h"
#include "skinui/paint_manager.h"

namespace skinui {

bool StateStrip::Apply(std::string_view prefix, std::string_view name, std::string_view value) {
  if (!name.starts_with(prefix)) return false;
  // With prefix "states", "states-dest" leaves "-dest", while a longer name such as "statesx"
  // leaves "x" and is refused below.
  std::string_view rest = name.substr(prefix.size());
  if (rest.empty()) {
    file = ParseText(value);
    return true;
  }
  if (rest == "-corners") {
    auto c = ParseCorners(value);
    if (!c) return false;
    corners = *c;
    return true;
  }
  if (rest == "-dest") {
    auto r = ParseRect(value);
    if (!r) return false;
    dest = *r;
    return true;
  }
  return false;
}

void StateStrip::Draw(Canvas& canvas, CPaintManagerUI& manager, const RECT& control, ButtonState state) const {
  if (file.empty()) return;
  const Image* image = manager.State().images.Get(file);
  if (!image) return;
  int slice = image->width / 4;
  int index = static_cast<int>(state);
  // The enum's values are slice indices: in a picture 80 wide, Pushed (2) takes columns 40 to 60.
  RECT source{slice * index, 0, slice * (index + 1), image->height};
  RECT target = control;
  if (dest) target = RECT{control.left + dest->left, control.top + dest->top, control.left + dest->right, control.top + dest->bottom};
  DrawImage(canvas, *image, source, target, corners);
}

}  // namespace skinui
