// Finds the font file for a face name on this system. One implementation per operating
// system, chosen by the build (fontconfig on Linux, the fonts folder on Windows).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace skinui {

struct FontLocation {
  std::filesystem::path path;
  int index = 0;  // face within a collection (.ttc)
};

// The file of an installed face with exactly this family name; nullopt when not installed.
std::optional<FontLocation> LocateFontFace(const std::wstring& face);
// The face used when a skin's face is missing: a CJK-capable sans-serif.
std::optional<FontLocation> LocateFallbackFont();

}  // namespace skinui
