// A 32-bit pixel buffer: premultiplied ARGB words (0xAARRGGBB), the layout hosts show
// directly. Drawing is clipped to a stack of rectangles (ClipScope).
#pragma once

#include <cstdint>
#include <vector>

#include "win32/api.h"

namespace skinui {

// A colour as written in skins: straight (not premultiplied) 0xAARRGGBB.
using Argb = uint32_t;

uint32_t Premultiply(Argb color);
Argb Unpremultiply(uint32_t pixel);
// Straight colour with its alpha scaled by coverage (0..255).
uint32_t PremultiplyScaled(Argb color, unsigned coverage);

RECT Intersect(const RECT& a, const RECT& b);
// The smallest rectangle holding both.
RECT Union(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);
bool Contains(const RECT& r, POINT p);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);
  void Resize(int width, int height);  // cleared to transparent
  // Makes the pixels of `rect` transparent.
  void Clear(const RECT& rect);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint32_t* Pixels() const { return pixels_.data(); }
  // Straight ARGB at a point (0 outside), for checks and PNG output.
  Argb At(int x, int y) const;

  const RECT& Clip() const { return clips_.back(); }
  // Blends a premultiplied source over the pixel if it lies inside the clip.
  void Blend(int x, int y, uint32_t source) {
    const RECT& c = Clip();
    if (x < c.left || y < c.top || x >= c.right || y >= c.bottom) return;
    BlendUnclipped(x, y, source);
  }
  void BlendUnclipped(int x, int y, uint32_t source);
  void FillRect(const RECT& rect, Argb color);

 private:
  friend class ClipScope;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  std::vector<RECT> clips_{RECT{0, 0, 0, 0}};
};

// Narrows the canvas clip to a rectangle while in scope.
class ClipScope {
 public:
  ClipScope(Canvas& canvas, const RECT& rect);
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace skinui
