// Decoded skin pictures (PNG and the other formats stb_image reads) as premultiplied pixels,
// and drawing a part of one into a rectangle, stretching it around fixed corners.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/canvas.h"

namespace skinui {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // premultiplied ARGB, row by row

  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// nullopt when the bytes are no picture. Pixels whose colour equals `mask` (alpha ignored)
// become transparent; a mask of 0 keeps every pixel.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, Argb mask = 0);

// Fixed edges of a picture that are not stretched: left, top, right, bottom.
struct Corners {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Draws `source` (a rectangle of the image) into `dest`, the corners kept at their size and
// the rest stretched; opacity scales the whole picture (255 = as drawn).
void DrawImage(Canvas& canvas, const Image& image, const RECT& source, const RECT& dest, Corners corners = {},
               unsigned opacity = 255);

}  // namespace skinui
