// INI files ("private profiles") on the emulated drives, as Windows reads and writes them.
// A file that starts with the UTF-16LE byte-order mark is read and written as UTF-16LE;
// every other file, and every new file, is in the machine's ANSI code page.
// A file name without a folder names a file in C:\Windows.
#pragma once

#include "win32/types.h"

// The value (quotes around it removed), or lpDefault with its trailing blanks removed.
// A null section lists the section names, a null key the section's key names: each name
// zero-terminated, the list ending with a second zero. Truncation: nSize - 1 for a value,
// nSize - 2 for a list. GetLastError is ERROR_FILE_NOT_FOUND when the file, section or key
// is missing.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                      LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
DWORD WINAPI GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName);
DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
// Creates the file (ERROR_PATH_NOT_FOUND when its folder is missing). A null value deletes
// the key, a null key deletes the section.
BOOL WINAPI WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName);
