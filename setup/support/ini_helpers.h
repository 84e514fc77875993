// INI files through the Windows profile functions.
#pragma once

#include "win32/api.h"

// GetPrivateProfileStringW with an empty default: the number of characters copied
// (0 when the file, section or key is missing). size is in characters.
DWORD IniReadString(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD size, LPCWSTR file);
// WritePrivateProfileStringW, creating missing folders of the file. False, writing nothing,
// when the file's folder is reached through a link. A link, or a name shared with another
// file (a hard link), at the file's place is removed first and the file written anew. The
// file gets no rights of its own.
bool IniWriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
