// Parsing the attribute values of skin files: numbers, lists, colours and flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"
#include "render/image.h"

namespace skinui {

std::optional<int> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);  // "true"/"false", "1"/"0"
// "#AARRGGBB" (straight alpha); "#RRGGBB" is opaque.
std::optional<Argb> ParseColor(std::string_view text);
// Exactly `count` comma-separated integers.
std::optional<std::vector<int>> ParseInts(std::string_view text, size_t count);
std::optional<RECT> ParseRect(std::string_view text);  // "l,t,r,b"
std::optional<POINT> ParsePoint(std::string_view text);
std::optional<SIZE> ParseSize(std::string_view text);
std::optional<Corners> ParseCorners(std::string_view text);
std::wstring ParseText(std::string_view text);  // UTF-8 as is

}  // namespace skinui
