/*
 * Maps attribute names of the window, font, scrollbar and focus elements to fields of the skin
 * settings, parsing each value on the way. A false result covers both an unknown name and an
 * unacceptable value, and the dialog builder records either as a problem.
 */
#include "skin/window_skin.h"

#include "skin/attribute_values.h"

namespace skinui {
namespace {

// Writes the field only when the value parses, so unreadable text keeps the previous or default
// value.
template <typename T, typename Parse>
bool Assign(T& field, std::string_view value, Parse parse) {
  auto parsed = parse(value);
  if (!parsed) return false;
  field = *parsed;
  return true;
}

}  // namespace

bool WindowSkin::ApplyWindow(std::string_view name, std::string_view value) {
  if (name == "size") return Assign(size, value, ParseSize);
  if (name == "caption") return Assign(caption, value, ParseRect);
  if (name == "min-size") return Assign(minSize, value, ParseSize);
  if (name == "transparent") return Assign(transparent, value, ParseBool);
  return false;
}

// The id is returned apart from the font because the caller uses it as the key under which the
// finished font is stored.
bool WindowSkin::ApplyFont(FontSpec& font, int& id, std::string_view name, std::string_view value) {
  if (name == "id") return Assign(id, value, ParseInt);
  if (name == "face") {
    // Any text is taken as a face name, so this cannot fail here.
    font.face = ParseText(value);
    return true;
  }
  if (name == "size") return Assign(font.size, value, ParseInt) && font.size > 0;
  if (name == "underline") return Assign(font.underline, value, ParseBool);
  return false;
}

bool WindowSkin::ApplyScrollBar(std::string_view name, std::string_view value) {
  if (name == "width") return Assign(scrollbar.width, value, ParseInt);
  if (name == "arrows") return Assign(scrollbar.arrows, value, ParseBool);
  if (name == "thumb") {
    scrollbar.thumb = ParseText(value);
    return true;
  }
  if (name == "thumb-normal") return Assign(scrollbar.normal, value, ParseRect);
  if (name == "thumb-hot") return Assign(scrollbar.hot, value, ParseRect);
  if (name == "thumb-pushed") return Assign(scrollbar.pushed, value, ParseRect);
  if (name == "thumb-corners") return Assign(scrollbar.corners, value, ParseCorners);
  if (name == "mask") return Assign(scrollbar.mask, value, ParseColor);
  return false;
}

bool WindowSkin::ApplyFocusMark(std::string_view name, std::string_view value) {
  if (name == "color") return Assign(focusMark.color, value, ParseColor);
  if (name == "width") return Assign(focusMark.width, value, ParseInt) && focusMark.width > 0;
  if (name == "inset") return Assign(focusMark.inset, value, ParseInt);
  // A radius of 0 is accepted, whereas the width above has to be at least 1.
  if (name == "radius") return Assign(focusMark.radius, value, ParseInt) && focusMark.radius >= 0;
  return false;
}

}  // namespace skinui
