// Painting text into a rectangle: alignment, wrapping, underline, clipped to the rectangle.
#pragma once

#include <string_view>

#include "render/canvas.h"
#include "text/font_face.h"

namespace skinui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
  FontFace* face = nullptr;
  Argb color = 0xFF000000;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Center;
  bool wrap = false;
  bool underline = false;
};

// Draws glyphs anti-aliased with the pen starting at (x, baseline).
void DrawLine(Canvas& canvas, FontFace& face, std::u32string_view text, float x, int baseline, Argb color);
void DrawText(Canvas& canvas, const RECT& rect, std::wstring_view text, const TextStyle& style);

}  // namespace skinui
