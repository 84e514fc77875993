// A TrueType face at one pixel size: metrics, advances and cached anti-aliased glyphs.
// Faces are shared by every window; their files are loaded once per process.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace skinui {

struct Glyph {
  int left = 0, top = 0;  // bitmap offset from the pen position on the baseline
  int width = 0, height = 0;
  float advance = 0;
  std::vector<uint8_t> coverage;  // width × height, 0..255
};

class LoadedFont;

class FontFace {
 public:
  // The face for a skin font: its family (or the fallback when not installed) at `size`
  // pixels per em. Never null: without any font file the face draws nothing.
  static std::shared_ptr<FontFace> Get(const std::wstring& family, int size);

  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }  // positive, below the baseline
  int LineHeight() const { return ascent_ + descent_ + lineGap_; }
  float Advance(char32_t c);
  const Glyph& GlyphOf(char32_t c);

 private:
  FontFace(std::shared_ptr<LoadedFont> file, int size);

  std::shared_ptr<LoadedFont> file_;
  float scale_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::mutex lock_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace skinui
