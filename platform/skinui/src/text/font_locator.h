// Finds the font file for a face name on this system. One implementation per operating
// system, chosen by the build (fontconfig on Linux, the fonts folder and GDI on Windows).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skinui {

struct FontLocation {
  std::filesystem::path path;
  int index = 0;  // face within a collection (.ttc)
  // The font's bytes, for a font the system hands over without a file of ours to read.
  std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// The file of an installed face with exactly this family name; nullopt when not installed.
std::optional<FontLocation> LocateFontFace(const std::wstring& face);
// The face used when a skin's face is missing: a CJK-capable sans-serif.
std::optional<FontLocation> LocateFallbackFont();

}  // namespace skinui
