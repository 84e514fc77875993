// Path functions that ask the file system.
#include <cwchar>
#include <string>

#include "win32/files.h"
#include "win32/handles.h"
#include "win32/pathfuncs.h"

// The error mode is switched only around the single attribute query and the previous mode is put
// back before the result is examined.
BOOL WINAPI PathFileExistsW(LPCWSTR pszPath) {
  if (!pszPath) return FALSE;
  UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  DWORD attributes = GetFileAttributesW(pszPath);
  SetErrorMode(mode);
  return attributes != INVALID_FILE_ATTRIBUTES;
}

BOOL WINAPI PathIsDirectoryW(LPCWSTR pszPath) {
  if (!pszPath) return FALSE;
  DWORD attributes = GetFileAttributesW(pszPath);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  // A directory yields the attribute bit itself, 0x10, so callers must test for nonzero and not
  // compare with TRUE.
  return attributes & FILE_ATTRIBUTE_DIRECTORY;
}

BOOL WINAPI PathIsDirectoryEmptyW(LPCWSTR pszPath) {
  // Null and anything that is not a directory stop here, so pszPath can be copied below.
  if (!PathIsDirectoryW(pszPath)) return FALSE;
  std::wstring pattern = pszPath;
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L"*";
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return TRUE;
  BOOL empty = TRUE;
  do {
    // The entries for the folder itself and its parent do not count as content; the first other
    // name ends the loop.
    if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0) empty = FALSE;
  } while (empty && FindNextFileW(search, &data));
  FindClose(search);
  return empty;
}
