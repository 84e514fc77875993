// Text helpers of the log service: UTF-16 unit counting and the bytes of UTF-16LE text.
// Windows counts and stores text in UTF-16 units; these produce the same counts and
// bytes whatever the width of wchar_t.
#pragma once

#include <cstddef>
#include <vector>

#include "win32/api.h"

// Length of a zero-terminated text in UTF-16 units.
size_t Utf16Length(LPCWSTR text);
// Cuts the text in place to at most maxUnits UTF-16 units (a character that would be
// split is dropped whole) and returns its new length in wchar_t elements.
size_t CutToUtf16Units(LPWSTR text, size_t maxUnits);
// The text as UTF-16LE bytes, without a terminating zero.
std::vector<BYTE> Utf16LeBytes(LPCWSTR text);
