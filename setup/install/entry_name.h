// Which archive entry names may be unpacked: a stored path must not decide to write
// outside the destination folder.
#pragma once

#include <string>

#include "win32/api.h"

// False for a name that starts with "\" or "/" (absolute, UNC), holds ":"
// (a drive or an alternate data stream), or climbs above its start through "..".
bool IsSafeEntryName(LPCWSTR name);
// An entry's stored name (UTF-16, "/" as separator) as a wide path with "\" separators.
std::wstring EntryPathFromUtf16(const char16_t* name);
