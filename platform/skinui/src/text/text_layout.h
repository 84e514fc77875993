// Breaking text into lines for a width, and measuring it, in one face.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/font_face.h"

namespace skinui {

// The text as code points (wchar_t is UTF-16 on Windows).
std::u32string CodePoints(std::wstring_view text);
std::wstring FromCodePoints(std::u32string_view text);

struct TextLine {
  size_t begin = 0, end = 0;  // code points [begin, end), trailing blanks excluded
  float width = 0;
};

float TextWidth(FontFace& face, std::u32string_view text);
// Pen offsets before each code point and after the last: size + 1 values.
std::vector<float> CaretOffsets(FontFace& face, std::u32string_view text);

// Lines at forced breaks ("\n", "\r\n"); with `wrap`, also where the next word or CJK
// character would pass `width`. A word wider than the line is split between characters.
std::vector<TextLine> BreakLines(FontFace& face, std::u32string_view text, int width, bool wrap);

}  // namespace skinui
