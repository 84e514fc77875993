// UTF-8 to and from the host's wide strings (UTF-16 on Windows, UTF-32 elsewhere), and the
// case-blind comparison the toolkit uses for keys, names and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace skinui {

std::wstring FromUtf8(std::string_view text);
std::string ToUtf8(std::wstring_view text);
// Per-character folding with towupper; keys, names and attribute values are ASCII.
bool SameTextNoCase(std::wstring_view a, std::wstring_view b);
bool SameTextNoCase(std::string_view a, std::string_view b);

}  // namespace skinui
