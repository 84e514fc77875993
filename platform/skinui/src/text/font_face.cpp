/*
 * Turns a family name and size into a shared face and renders its glyphs with stb_truetype on
 * first use. Get looks up the face, FileForFamily finds or loads the font behind it, and GlyphOf
 * fills the face's glyph map, which Advance also reads. One process-wide lock covers both static
 * maps; each face has its own lock for its glyphs. Without a usable font the path is the same, but
 * metrics and glyphs stay zero.
 */
#include "text/font_face.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <map>

#include "text/font_locator.h"

namespace skinui {

// A font file's bytes and stb_truetype's view of the chosen face.
class LoadedFont {
 public:
  static std::shared_ptr<LoadedFont> Load(const std::optional<FontLocation>& where);
  stbtt_fontinfo info{};
  bool valid = false;

 private:
  // info keeps a pointer into these bytes, so they must stay alive and unchanged while it is in
  // use.
  std::vector<unsigned char> bytes_;
};

std::shared_ptr<LoadedFont> LoadedFont::Load(const std::optional<FontLocation>& where) {
  auto file = std::make_shared<LoadedFont>();
  if (!where) return file;
  if (where->bytes) {
    file->bytes_ = *where->bytes;
  } else {
    // In one read: a CJK font is some 20 MB, too many to take character by character.
    std::ifstream in(where->path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    file->bytes_.resize(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file->bytes_.data()), size)) file->bytes_.clear();
  }
  int offset = stbtt_GetFontOffsetForIndex(file->bytes_.data(), where->index);
  file->valid = !file->bytes_.empty() && offset >= 0 && stbtt_InitFont(&file->info, file->bytes_.data(), offset);
  return file;
}

namespace {

std::mutex g_facesLock;

// Call with g_facesLock held: the static map has no lock of its own. Load returns an object even
// on failure, so a failed family is remembered and not searched for again.
std::shared_ptr<LoadedFont> FileForFamily(const std::wstring& family) {
  static std::map<std::wstring, std::shared_ptr<LoadedFont>> files;
  auto& slot = files[family];
  if (!slot) {
    auto where = LocateFontFace(family);
    slot = LoadedFont::Load(where ? where : LocateFallbackFont());
  }
  return slot;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Get(const std::wstring& family, int size) {
  static std::map<std::pair<std::wstring, int>, std::shared_ptr<FontFace>> faces;
  std::lock_guard hold(g_facesLock);
  auto& slot = faces[{family, size}];
  if (!slot) slot.reset(new FontFace(FileForFamily(family), size));
  return slot;
}

FontFace::FontFace(std::shared_ptr<LoadedFont> file, int size) : file_(std::move(file)) {
  if (!file_->valid) return;
  scale_ = stbtt_ScaleForMappingEmToPixels(&file_->info, float(size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&file_->info, &ascent, &descent, &gap);
  ascent_ = int(std::ceil(float(ascent) * scale_));
  // stb_truetype gives the descent as a negative number. Rounding up keeps room for part pixels:
  // -205 at scale 0.01 is 2.05, so 3.
  descent_ = int(std::ceil(float(-descent) * scale_));
  lineGap_ = int(std::lround(float(gap) * scale_));
}

float FontFace::Advance(char32_t c) { return GlyphOf(c).advance; }

const Glyph& FontFace::GlyphOf(char32_t c) {
  std::lock_guard hold(lock_);
  auto found = glyphs_.find(c);
  if (found != glyphs_.end()) return found->second;
  // References into an unordered_map survive later inserts, so a caller can use the glyph after
  // the lock is released, as long as the face lives.
  Glyph& glyph = glyphs_[c];
  if (!file_->valid) return glyph;
  int index = stbtt_FindGlyphIndex(&file_->info, int(c));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&file_->info, index, &advance, &bearing);
  glyph.advance = float(advance) * scale_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&file_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
  glyph.left = x0;
  glyph.top = y0;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  if (glyph.width > 0 && glyph.height > 0) {
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
    stbtt_MakeGlyphBitmap(&file_->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale_, scale_,
                          index);
  }
  return glyph;
}

}  // namespace skinui
