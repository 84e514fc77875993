// Paths cross the library's interface as UTF-8 text (Qt reads them with fromUtf8): these
// convert without the narrow code page that std::filesystem uses for text on Windows.
#pragma once

#include <filesystem>
#include <string>

std::string Utf8Text(const std::filesystem::path& path);
std::filesystem::path Utf8Path(const std::string& text);
