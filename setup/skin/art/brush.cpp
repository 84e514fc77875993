/*
 * Paints anti-aliased shapes by computing, for each pixel centre, a signed distance to the shape's
 * edge and turning it into a coverage from 0 to 1. Disc, Ring and Stroke each hand Paint a
 * bounding box and a coverage function, while VerticalGradient runs its own loop because its
 * colour changes by row. Coverage scales the colour just before it is blended.
 */
#include "brush.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Distances are in pixels, negative inside: -0.5 gives 1, 0 on the edge gives 0.5, and 0.5 gives
// 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Blends `color` wherever `coverage(x, y)` (pixel centres) is above zero, inside `bounds`.
template <typename Shape>
void Paint(Canvas& canvas, float x0, float y0, float x1, float y1, Argb color, Shape coverage) {
  // Rounding outwards keeps partly covered border pixels; the intersection with the clip is what
  // permits BlendUnclipped below.
  RECT area = skinui::Intersect(
      RECT{LONG(std::floor(x0)), LONG(std::floor(y0)), LONG(std::ceil(x1)), LONG(std::ceil(y1))}, canvas.Clip());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      float c = coverage(float(x) + 0.5f, float(y) + 0.5f);
      if (c > 0) canvas.BlendUnclipped(x, y, skinui::PremultiplyScaled(color, unsigned(std::lround(c * 255))));
    }
}

}  // namespace

// Keep t within 0 to 1: beyond that a channel can leave 0..255 and spill into its neighbour's
// bits.
Argb Mix(Argb a, Argb b, float t) {
  Argb out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    out |= Argb(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

Argb WithAlpha(Argb color, unsigned alpha) { return (color & 0xFFFFFF) | (alpha << 24); }

void VerticalGradient(Canvas& canvas, const RECT& rect, int radius, Argb top, Argb bottom) {
  float h = float(rect.bottom - rect.top);
  float r = float(radius), hx = (rect.right - rect.left) / 2.0f, hy = h / 2.0f;
  float cx = (rect.left + rect.right) / 2.0f, cy = (rect.top + rect.bottom) / 2.0f;
  for (int y = rect.top; y < rect.bottom; ++y) {
    // Sampled at the row's centre: with 10 rows t runs from 0.05 to 0.95, so neither end colour is
    // reached exactly.
    Argb color = Mix(top, bottom, (float(y - rect.top) + 0.5f) / h);
    for (int x = rect.left; x < rect.right; ++x) {
      // dx and dy measure how far the pixel lies beyond the box joining the corner centres. For a
      // 30 × 10 shape with radius 5, pixel (0, 0) has dx = dy = 4.5, so d is about 1.36 and
      // nothing is painted.
      float dx = std::abs(float(x) + 0.5f - cx) - (hx - r), dy = std::abs(float(y) + 0.5f - cy) - (hy - r);
      float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
      float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - r;
      float c = Coverage(d);
      if (c > 0) canvas.Blend(x, y, skinui::PremultiplyScaled(color, unsigned(std::lround(c * 255))));
    }
  }
}

void Disc(Canvas& canvas, float cx, float cy, float radius, Argb color) {
  Paint(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, color,
        [&](float x, float y) { return Coverage(std::hypot(x - cx, y - cy) - radius); });
}

void Ring(Canvas& canvas, float cx, float cy, float radius, float width, Argb color) {
  // Subtracting the inner disc's coverage from the outer's leaves the band from radius - width to
  // radius: 13 and 5 give 8 to 13.
  Paint(canvas, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, color, [&](float x, float y) {
    float d = std::hypot(x - cx, y - cy);
    return std::max(0.0f, Coverage(d - radius) - Coverage(d - radius + width));
  });
}

void Stroke(Canvas& canvas, float x0, float y0, float x1, float y1, float width, Argb color) {
  float half = width / 2;
  Paint(canvas, std::min(x0, x1) - half - 1, std::min(y0, y1) - half - 1, std::max(x0, x1) + half + 1,
        std::max(y0, y1) + half + 1, color, [&](float x, float y) {
          float vx = x1 - x0, vy = y1 - y0;
          // Clamping t to the segment's ends makes the round caps; the 1e-6 floor avoids dividing
          // by zero, so a stroke of no length becomes a dot.
          float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / std::max(1e-6f, vx * vx + vy * vy), 0.0f, 1.0f);
          return Coverage(std::hypot(x - (x0 + vx * t), y - (y0 + vy * t)) - half);
        });
}

}  // namespace art
