/*
 * Implements the pixel buffer, its colour arithmetic and its clipping. Colours arrive straight,
 * are premultiplied once, and are then blended source-over into the buffer. The bottom clip is the
 * whole buffer and a ClipScope can only narrow it, which is why drawing loops cut to the clip may
 * write pixels without further bounds checks.
 */
#include "render/canvas.h"

#include <algorithm>

namespace skinui {

uint32_t Premultiply(Argb color) { return PremultiplyScaled(color, 255); }

uint32_t PremultiplyScaled(Argb color, unsigned coverage) {
  // Adding 127 rounds to nearest. 0x80FF0000 at full coverage gives alpha 128 and red 128, so
  // 0x80800000; at coverage 128 it gives 0x40400000.
  unsigned a = ((color >> 24) * coverage + 127) / 255;
  auto channel = [&](int shift) { return (((color >> shift) & 0xFF) * a + 127) / 255; };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

Argb Unpremultiply(uint32_t pixel) {
  unsigned a = pixel >> 24;
  // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail.
  if (a == 0) return 0;
  auto channel = [&](int shift) { return std::min(255u, (((pixel >> shift) & 0xFF) * 255 + a / 2) / a); };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give negative sizes; they become the zero rectangle instead.
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Right and bottom edges are exclusive, so neighbours share no pixel: x = 10 belongs to 10..20,
// not to 0..10.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Canvas::Canvas(int width, int height) { Resize(width, height); }

void Canvas::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(size_t(width_) * size_t(height_), 0);
  // The clip stack starts afresh, so no ClipScope may be alive across a resize: its destructor
  // would pop the base clip.
  clips_.assign(1, RECT{0, 0, width_, height_});
}

// Writes zeros directly, since blending a transparent colour changes nothing. It is bounded by the
// buffer alone and ignores the current clip.
void Canvas::Clear(const RECT& rect) {
  const RECT r = Intersect(rect, RECT{0, 0, width_, height_});
  for (int y = r.top; y < r.bottom; ++y) {
    auto row = pixels_.begin() + ptrdiff_t(y) * width_;
    std::fill(row + r.left, row + r.right, 0u);
  }
}

Argb Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Unpremultiply(pixels_[size_t(y) * size_t(width_) + size_t(x)]);
}

// The caller guarantees that the point lies inside the buffer.
void Canvas::BlendUnclipped(int x, int y, uint32_t source) {
  unsigned sa = source >> 24;
  if (sa == 0) return;
  uint32_t& dest = pixels_[size_t(y) * size_t(width_) + size_t(x)];
  if (sa == 255) {
    dest = source;
    return;
  }
  // Half-transparent red 0x80800000 over opaque white keeps 127/255 of the white and gives
  // 0xFFFF7F7F. The cap at 255 stops a rounded sum from spilling into the next channel.
  unsigned keep = 255 - sa;
  auto channel = [&](int shift) {
    return std::min(255u, ((source >> shift) & 0xFF) + (((dest >> shift) & 0xFF) * keep + 127) / 255);
  };
  dest = channel(24) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

void Canvas::FillRect(const RECT& rect, Argb color) {
  RECT r = Intersect(rect, Clip());
  uint32_t source = Premultiply(color);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) BlendUnclipped(x, y, source);
}

ClipScope::ClipScope(Canvas& canvas, const RECT& rect) : canvas_(canvas) {
  canvas_.clips_.push_back(Intersect(canvas_.Clip(), rect));
}

ClipScope::~ClipScope() { canvas_.clips_.pop_back(); }

}  // namespace skinui
