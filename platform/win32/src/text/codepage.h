// Conversions between this host's wide strings and Windows code pages, through iconv.
#pragma once

#include <string>
#include <string_view>

#include "win32/types.h"

namespace winlayer {

// CP_ACP/CP_THREAD_ACP: the machine's ANSI code page; CP_OEMCP: its OEM code page.
UINT ActualCodePage(UINT codePage);
// False when iconv does not know the code page.
bool CodePageSupported(UINT codePage);
// Characters the code page lacks become `defaultChar`; *usedDefault tells whether any did.
std::string ToCodePage(std::wstring_view text, UINT codePage, std::string_view defaultChar = "?",
                       bool* usedDefault = nullptr);
// Invalid bytes become U+FFFD (UTF-8) or "?" (other code pages); *invalid tells whether any were.
std::wstring FromCodePage(std::string_view bytes, UINT codePage, bool* invalid = nullptr);

}  // namespace winlayer
