// One value per line in the layer's small state files: backslash and line feed escaped.
#pragma once

#include <string>

namespace winlayer {

std::string EscapeLine(const std::string& text);
std::string UnescapeLine(const std::string& text);

}  // namespace winlayer
