/*
 * Converts a canvas pixel by pixel into an RGBA byte buffer and streams it to disk as PNG through
 * stb_image_write. An empty canvas is refused before the file is opened, so an existing file stays
 * untouched.
 */
#include "render/png_file.h"

#include <stb_image_write.h>

#include <fstream>
#include <vector>

namespace skinui {

bool WritePng(const Canvas& canvas, const std::filesystem::path& file) {
  int w = canvas.Width(), h = canvas.Height();
  if (w == 0 || h == 0) return false;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Argb c = canvas.At(x, y);
      uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // ARGB 0x80102030 becomes the bytes 10 20 30 80.
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = uint8_t(c >> 24);
    }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto append = [](void* stream, void* data, int size) {
    static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
  };
  // The callback cannot report a failed write, so the stream state is checked too.
  return stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4) != 0 && out.flush().good();
}

}  // namespace skinui
