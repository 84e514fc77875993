// Which archive entry names may be unpacked, and where: a stored path must not decide to
// write outside the destination folder, nor name something Windows reads differently
// (a device, a stream, a name it trims).
#pragma once

#include <string>

#include "win32/api.h"

// False for a name with an empty component (so also one that starts with "\" or "/":
// absolute, UNC), a component that begins with ".." or ends with "." or a space, holds
// ":" (a drive or an alternate data stream), a control character or one of <>"|?*, or is a
// device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$), with or without
// an extension. "\" and "/" both separate components.
bool IsSafeEntryName(LPCWSTR name);
// The full path of entry `name` below destFolder: the destination's full path, "\" and the
// name joined as they are, without canonicalising. False when the name is unsafe, the path
// would be MAX_PATH units or longer, or Windows would read the joined path as another one
// (its full path differs from it, so it may not lie below the destination).
bool EntryOutputPath(LPCWSTR destFolder, LPCWSTR name, std::wstring* path);
// An entry's stored name (UTF-16, "/" as separator) as a wide path with "\" separators.
std::wstring EntryPathFromUtf16(const char16_t* name);
