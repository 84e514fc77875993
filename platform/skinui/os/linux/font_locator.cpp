// Font files through fontconfig: the installed face with the family name, regular upright
// style preferred; WenQuanYi Micro Hei as the fallback.
#include "text/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>

#include "resources/text.h"

namespace skinui {
namespace {

constexpr const char* kFallbackFamily = "WenQuanYi Micro Hei";
constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// fontconfig's configuration, loaded on the first lookup and released when the process ends.
class FontConfigLibrary {
 public:
  FontConfigLibrary() : ready_(FcInit() != FcFalse) {}
  FontConfigLibrary(const FontConfigLibrary&) = delete;
  FontConfigLibrary& operator=(const FontConfigLibrary&) = delete;
  ~FontConfigLibrary() {
    if (ready_) FcFini();
  }
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

// Lists installed faces instead of asking for fontconfig's best match, which would substitute
// another family; an absent family therefore yields nothing and the caller can choose its own
// fallback.
std::optional<FontLocation> ListFamily(const std::string& family) {
  // Initialised once, on first use; if that fails, every later lookup also returns nothing.
  static const FontConfigLibrary library;
  if (!library.ready()) return std::nullopt;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr), FcObjectSetDestroy);
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                 FcFontSetDestroy);
  std::optional<FontLocation> best;
  int bestScore = 0;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    // These defaults stand when a face lacks the property, so it counts as regular and upright.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
    FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
    // Lower is better. Bold upright scores 200 - 80 = 120 and regular italic 1000, so an upright
    // face of any standard weight beats a slanted one.
    int score = std::abs(weight - FC_WEIGHT_REGULAR) + (slant == FC_SLANT_ROMAN ? 0 : 1000);
    // The strict comparison keeps the first listed face on a tie.
    if (!best || score < bestScore) {
      best = FontLocation{reinterpret_cast<const char*>(file), index, nullptr};
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

std::optional<FontLocation> LocateFontFace(const std::wstring& face) {
  if (face.empty()) return std::nullopt;
  return ListFamily(ToUtf8(face));
}

std::optional<FontLocation> LocateFallbackFont() {
  if (auto found = ListFamily(kFallbackFamily)) return found;
  std::error_code ec;
  // Reached when fontconfig is unusable or does not list the family. The error_code overload does
  // not throw; a failed check counts as a missing file.
  if (std::filesystem::exists(kFallbackPath, ec)) return FontLocation{kFallbackPath, 0, nullptr};
  return std::nullopt;
}

}  // namespace skinui
