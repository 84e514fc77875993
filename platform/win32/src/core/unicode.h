// Conversions between the host's wide strings (UTF-32), UTF-8 and UTF-16LE.
#pragma once

#include <string>
#include <string_view>

namespace winlayer {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);
// UTF-16LE bytes as stored on disk (registry, .lnk, log markers).
std::string ToUtf16Bytes(std::wstring_view text);
std::wstring FromUtf16Bytes(std::string_view bytes);

// Case folding the way Windows compares names (simple per-character upper case).
wchar_t UpperChar(wchar_t c);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace winlayer
