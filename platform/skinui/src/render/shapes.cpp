/*
 * Fills and strokes rounded rectangles by turning each pixel's distance from the outline into a
 * coverage, which scales the colour before blending. Fill and stroke share one clipped pixel loop
 * and differ only in their coverage function.
 */
#include "render/shapes.h"

#include <algorithm>
#include <cmath>

namespace skinui {
namespace {

// Signed distance from a pixel centre to a rounded box (negative inside), with elliptic
// corners approximated by scaling y onto the x radius.
float RoundBoxDistance(const RECT& r, float rx, float ry, float px, float py) {
  float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
  float hx = (r.right - r.left) / 2.0f, hy = (r.bottom - r.top) / 2.0f;
  // Radii stop at half the side: a radius of 50 on a box 20 wide acts as 10.
  rx = std::min(rx, hx);
  ry = std::min(ry, hy);
  float dx = std::abs(px - cx) - (hx - rx);
  float dy = std::abs(py - cy) - (hy - ry);
  // Leaves before the division by ry; strokes with square corners come through here.
  if (rx <= 0 || ry <= 0) return std::max(std::abs(px - cx) - hx, std::abs(py - cy) - hy);
  float sy = rx / ry;
  dy *= sy;
  float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - rx;
}

// Full from half a pixel inside, 0.5 on the outline, nothing from half a pixel outside.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

template <typename CoverageAt>
void Paint(Canvas& canvas, const RECT& rect, Argb color, CoverageAt coverageAt) {
  RECT area = Intersect(rect, canvas.Clip());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      float c = coverageAt(x + 0.5f, y + 0.5f);
      if (c > 0) canvas.BlendUnclipped(x, y, PremultiplyScaled(color, unsigned(std::lround(c * 255))));
    }
}

}  // namespace

void FillRoundRect(Canvas& canvas, const RECT& rect, int radiusX, int radiusY, Argb color) {
  if (radiusX <= 0 || radiusY <= 0) return canvas.FillRect(rect, color);
  Paint(canvas, rect, color,
        [&](float px, float py) { return Coverage(RoundBoxDistance(rect, float(radiusX), float(radiusY), px, py)); });
}

void StrokeRoundRect(Canvas& canvas, const RECT& rect, int radiusX, int radiusY, int width, Argb color) {
  if (width <= 0) return;
  Paint(canvas, rect, color, [&](float px, float py) {
    float d = RoundBoxDistance(rect, float(radiusX), float(radiusY), px, py);
    // Subtracting the shape shrunk by `width` leaves the ring: with width 1, d = -0.5 gives 1 - 0
    // and d = -1.5 gives 1 - 1.
    return std::max(0.0f, Coverage(d) - Coverage(d + float(width)));
  });
}

}  // namespace skinui
