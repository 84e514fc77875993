// File-name patterns as FindFirstFileW matches them: "*" any run of characters, "?" one
// character, without regard to case; "*.*" matches every name, and a pattern ending in ".*"
// also matches the name without an extension ("readme.*" matches "readme").
#pragma once

#include <string_view>

namespace winlayer {

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);

}  // namespace winlayer
