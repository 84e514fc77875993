/*
 * Measures text and splits it into lines, indexing by code point. BreakLines walks the text once,
 * remembers the last place BreakBetween allowed a break, and hands each finished range to Trimmed,
 * which drops trailing blanks and measures the rest. Widths are sums of FontFace advances, so
 * caret offsets and line widths agree.
 */
#include "text/text_layout.h"

#include <algorithm>

namespace skinui {
namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsIdeographic(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Punctuation that must not begin a line.
bool ClosesLine(char32_t c) {
  static constexpr std::u32string_view closing = U",.!?;:)]}%，。！？、；：）》」』】〉”’…";
  return closing.find(c) != std::u32string_view::npos;
}

// Punctuation that must not end a line.
bool OpensLine(char32_t c) {
  static constexpr std::u32string_view opening = U"([{《「『【〈“‘（";
  return opening.find(c) != std::u32string_view::npos;
}

// Whether a line may break between a and b.
bool BreakBetween(char32_t a, char32_t b) {
  // The punctuation bans come first, so a comma stays with the text before it even after a blank
  // or an ideograph.
  if (ClosesLine(b) || OpensLine(a)) return false;
  return IsBlank(a) || IsIdeographic(a) || IsIdeographic(b);
}

TextLine Trimmed(FontFace& face, std::u32string_view text, size_t begin, size_t end) {
  while (end > begin && IsBlank(text[end - 1])) --end;
  return {begin, end, TextWidth(face, text.substr(begin, end - begin))};
}

}  // namespace

std::u32string CodePoints(std::wstring_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = char32_t(text[i]);
    // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate at the very end
    // is kept as it is.
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
    out.push_back(c);
  }
  return out;
}

std::wstring FromCodePoints(std::u32string_view text) {
  std::wstring out;
  for (char32_t c : text) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      out.push_back(wchar_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(wchar_t(c));
    }
  }
  return out;
}

float TextWidth(FontFace& face, std::u32string_view text) {
  float width = 0;
  for (char32_t c : text) width += face.Advance(c);
  return width;
}

std::vector<float> CaretOffsets(FontFace& face, std::u32string_view text) {
  std::vector<float> offsets{0};
  for (char32_t c : text) offsets.push_back(offsets.back() + face.Advance(c));
  return offsets;
}

std::vector<TextLine> BreakLines(FontFace& face, std::u32string_view text, int width, bool wrap) {
  std::vector<TextLine> lines;
  size_t begin = 0, lastBreak = 0;
  float lineWidth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\n' || c == U'\r') {
      lines.push_back(Trimmed(face, text, begin, i));
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      begin = lastBreak = i + 1;
      lineWidth = 0;
      continue;
    }
    if (i > begin && BreakBetween(text[i - 1], c)) lastBreak = i;
    float advance = face.Advance(c);
    // The i > begin test lets a line take one character however narrow the width is, so the loop
    // moves on. Blanks may run past the width because Trimmed removes them.
    if (wrap && i > begin && !IsBlank(c) && lineWidth + advance > float(width)) {
      // With advances of 10 and a width of 50, "ab cdef" overflows at e: the cut falls before c,
      // the line is "ab", and "cd" is measured again as 20 before e is added.
      size_t cut = lastBreak > begin ? lastBreak : i;
      lines.push_back(Trimmed(face, text, begin, cut));
      begin = lastBreak = cut;
      while (begin < text.size() && IsBlank(text[begin]) && begin < i) ++begin;
      lineWidth = TextWidth(face, text.substr(begin, i - begin));
    }
    lineWidth += advance;
  }
  // Also runs for empty text and after a final line break, so the result has at least one line.
  lines.push_back(Trimmed(face, text, begin, text.size()));
  return lines;
}

}  // namespace skinui
