// The window settings of a skin: size, caption band, minimum size, transparency, the fonts
// by index and the default vertical scroll-bar style.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "render/canvas.h"
#include "render/image.h"

namespace skinui {

struct FontSpec {
  std::wstring face;
  int size = 12;
  bool underline = false;
};

struct ScrollBarStyle {
  int width = 6;
  bool arrows = false;
  std::wstring thumb;  // picture file
  RECT normal{}, hot{}, pushed{};
  Corners corners;
  Argb mask = 0;
};

// The mark around the control that has the keyboard focus: a rounded border `inset` pixels
// inside the control's rectangle (negative: outside); a colour without alpha draws none.
struct FocusMarkStyle {
  Argb color = 0;
  int width = 1;
  int inset = 0;
  int radius = 0;
};

struct WindowSkin {
  SIZE size{};
  RECT caption{};
  SIZE minSize{};
  bool transparent = false;
  std::map<int, FontSpec> fonts;
  ScrollBarStyle scrollbar;
  FocusMarkStyle focusMark;

  // <window> attributes: "size", "caption", "min-size", "transparent".
  bool ApplyWindow(std::string_view name, std::string_view value);
  // <font> attributes: "id", "face", "size", "underline"; the font goes to slot `id`.
  bool ApplyFont(FontSpec& font, int& id, std::string_view name, std::string_view value);
  // <scrollbar> attributes: "width", "arrows", "thumb", "thumb-normal", "thumb-hot",
  // "thumb-pushed", "thumb-corners", "mask".
  bool ApplyScrollBar(std::string_view name, std::string_view value);
  // <focus> attributes: "color", "width", "inset", "radius".
  bool ApplyFocusMark(std::string_view name, std::string_view value);
};

}  // namespace skinui
