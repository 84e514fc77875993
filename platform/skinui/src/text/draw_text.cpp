/*
 * Paints a string by turning it into code points, letting BreakLines split them, aligning each
 * line and passing it to DrawLine, which blends the face's cached glyph masks. Line ranges index
 * the code points, not the wide string. Alignment and pen movement use the same face's advances,
 * so they agree.
 */
#include "text/draw_text.h"

#include <cmath>

#include "text/text_layout.h"

namespace skinui {

void DrawLine(Canvas& canvas, FontFace& face, std::u32string_view text, float x, int baseline, Argb color) {
  float pen = x;
  for (char32_t c : text) {
    const Glyph& g = face.GlyphOf(c);
    // The pen keeps its fraction and only the glyph's position is rounded, so rounding errors do
    // not add up along a line.
    int left = int(std::lround(pen)) + g.left, top = baseline + g.top;
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx) {
        uint8_t coverage = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
        if (coverage) canvas.Blend(left + gx, top + gy, PremultiplyScaled(color, coverage));
      }
    pen += g.advance;
  }
}

void DrawText(Canvas& canvas, const RECT& rect, std::wstring_view text, const TextStyle& style) {
  if (!style.face || text.empty() || IsEmpty(rect)) return;
  FontFace& face = *style.face;
  std::u32string points = CodePoints(text);
  std::vector<TextLine> lines = BreakLines(face, points, rect.right - rect.left, style.wrap);
  int lineHeight = face.LineHeight();
  // The gap below the last line is not counted: three lines of height 20 with ascent 14 and
  // descent 4 make 2 * 20 + 18 = 58.
  int blockHeight = int(lines.size() - 1) * lineHeight + face.Ascent() + face.Descent();
  int top = rect.top;
  if (style.valign == VAlign::Center) top += (rect.bottom - rect.top - blockHeight) / 2;
  if (style.valign == VAlign::Bottom) top = rect.bottom - blockHeight;

  ClipScope clip(canvas, rect);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    float x = float(rect.left);
    if (style.halign == HAlign::Center) x += (float(rect.right - rect.left) - line.width) / 2;
    if (style.halign == HAlign::Right) x = float(rect.right) - line.width;
    x = std::round(x);
    int baseline = top + int(i) * lineHeight + face.Ascent();
    DrawLine(canvas, face, std::u32string_view(points).substr(line.begin, line.end - line.begin), x, baseline,
             style.color);
    if (style.underline && line.width > 0) {
      int y = baseline + std::max(1, face.Descent() / 3);
      canvas.FillRect(RECT{LONG(x), y, LONG(x + line.width), y + 1}, style.color);
    }
  }
}

}  // namespace skinui
