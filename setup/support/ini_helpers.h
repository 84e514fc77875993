// INI files through the Windows profile functions.
#pragma once

#include "win32/api.h"

// GetPrivateProfileStringW with an empty default: the number of characters copied
// (0 when the file, section or key is missing). size is in characters.
DWORD IniReadString(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD size, LPCWSTR file);
// WritePrivateProfileStringW, creating missing folders of the file on ERROR_PATH_NOT_FOUND.
// A file that did not exist before gets the rights of "Users" (every Windows version).
bool IniWriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
