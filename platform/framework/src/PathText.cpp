/*
 * Both ways go through std::u8string, which std::filesystem takes as UTF-8 on every host.
 */
#include "PathText.h"

std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path Utf8Path(const std::string& text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }
