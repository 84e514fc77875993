/*
 * Turns encoded picture bytes into premultiplied pixels and draws them stretched in nine cells.
 * DrawImage cuts source and destination at the same corner sizes, and each pair of cells is then
 * scaled separately with bilinear sampling. Corners therefore keep their size while edges and
 * middle stretch.
 */
#include "render/image.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace skinui {
namespace {

// Bilinear sample of the premultiplied image at (fx, fy), clamped to the source cell.
uint32_t Sample(const Image& image, const RECT& cell, float fx, float fy) {
  // Clamping to the cell keeps colours of neighbouring cells from bleeding in at the seams. The
  // cell must not be empty, or the bounds would cross; DrawCell sees to that.
  fx = std::clamp(fx, float(cell.left), float(cell.right - 1));
  fy = std::clamp(fy, float(cell.top), float(cell.bottom - 1));
  int x0 = int(fx), y0 = int(fy);
  int x1 = std::min(x0 + 1, int(cell.right - 1)), y1 = std::min(y0 + 1, int(cell.bottom - 1));
  float tx = fx - float(x0), ty = fy - float(y0);
  // At scale 1 the samples fall exactly on pixels, which are copied unchanged.
  if (tx == 0 && ty == 0) return image.At(x0, y0);
  uint32_t p00 = image.At(x0, y0), p10 = image.At(x1, y0), p01 = image.At(x0, y1), p11 = image.At(x1, y1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto c = [&](uint32_t p) { return float((p >> shift) & 0xFF); };
    // At fx = 2.25 the result is 75% of column 2 and 25% of column 3. Mixing premultiplied values
    // keeps the hidden colour of transparent pixels out of the edges.
    float top = c(p00) + (c(p10) - c(p00)) * tx;
    float bottom = c(p01) + (c(p11) - c(p01)) * tx;
    out |= uint32_t(std::lround(top + (bottom - top) * ty)) << shift;
  }
  return out;
}

uint32_t Fade(uint32_t pixel, unsigned opacity) {
  if (opacity >= 255) return pixel;
  uint32_t out = 0;
  // Alpha and colours shrink together because the pixel is premultiplied: 0xFF800000 at opacity
  // 128 becomes 0x80400000.
  for (int shift = 0; shift < 32; shift += 8) out |= ((((pixel >> shift) & 0xFF) * opacity + 127) / 255) << shift;
  return out;
}

// Maps one source cell onto one destination cell.
void DrawCell(Canvas& canvas, const Image& image, const RECT& src, const RECT& dst, unsigned opacity) {
  if (IsEmpty(src) || IsEmpty(dst)) return;
  RECT area = Intersect(dst, canvas.Clip());
  float sx = float(src.right - src.left) / float(dst.right - dst.left);
  float sy = float(src.bottom - src.top) / float(dst.bottom - dst.top);
  for (int y = area.top; y < area.bottom; ++y) {
    // The half-pixel shifts match pixel centres: stretching 4 rows to 8, destination rows 0 and 1
    // sample at -0.25 (clamped to 0) and 0.25. Positions count from `dst`, not from the clipped
    // area, so a partial repaint yields the same pixels as a full one.
    float fy = float(src.top) + (float(y - dst.top) + 0.5f) * sy - 0.5f;
    for (int x = area.left; x < area.right; ++x) {
      float fx = float(src.left) + (float(x - dst.left) + 0.5f) * sx - 0.5f;
      canvas.BlendUnclipped(x, y, Fade(Sample(image, src, fx, fy), opacity));
    }
  }
}

// Splits a span [a, b) at fixed edges; edges larger than the span shrink proportionally.
void Split(LONG a, LONG b, int head, int tail, LONG out[4]) {
  LONG size = b - a;
  // With head 20 and tail 10 on a span of 15, head becomes 10 and tail 5. The middle is then empty
  // and DrawCell skips it.
  if (head + tail > size && head + tail > 0) {
    head = int(size * head / (head + tail));
    tail = int(size - head);
  }
  out[0] = a;
  out[1] = a + head;
  out[2] = b - tail;
  out[3] = b;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, Argb mask) {
  int w = 0, h = 0, channels = 0;
  // The decoder is asked for four channels whatever the file holds; the deleter frees its buffer
  // on each way out.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4), stbi_image_free);
  if (!data) return std::nullopt;
  Image image{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const stbi_uc* p = data.get() + i * 4;
    Argb straight = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    // Compared before premultiplying, which would alter the colour, and without alpha. A mask of 0
    // means none, so masking black takes a value such as 0xFF000000.
    bool masked = mask != 0 && (straight & 0xFFFFFF) == (mask & 0xFFFFFF);
    image.pixels[i] = masked ? 0 : Premultiply(straight);
  }
  return image;
}

void DrawImage(Canvas& canvas, const Image& image, const RECT& source, const RECT& dest, Corners corners,
               unsigned opacity) {
  // A source rectangle reaching past the picture is cut to it, and the corners are then measured
  // from the cut edges.
  RECT src = Intersect(source, RECT{0, 0, image.width, image.height});
  if (IsEmpty(src) || IsEmpty(dest)) return;
  ClipScope clip(canvas, dest);
  LONG sx[4], sy[4], dx[4], dy[4];
  Split(src.left, src.right, corners.left, corners.right, sx);
  Split(src.top, src.bottom, corners.top, corners.bottom, sy);
  // With corners of 5, a source 20 wide and a destination 100 wide, the middle stretches from 10
  // to 90 pixels.
  Split(dest.left, dest.right, corners.left, corners.right, dx);
  Split(dest.top, dest.bottom, corners.top, corners.bottom, dy);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      DrawCell(canvas, image, RECT{sx[col], sy[row], sx[col + 1], sy[row + 1]},
               RECT{dx[col], dy[row], dx[col + 1], dy[row + 1]}, opacity);
}

}  // namespace skinui
