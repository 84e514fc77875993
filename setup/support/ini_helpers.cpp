// INI values through the profile functions. The INI files the setup writes lie in the
// signed-in user's data folder: they take what that folder passes on, and a link or hard
// link in their place is removed first, so the write never reaches another file.
#include "support/ini_helpers.h"

#include "support/file_links.h"
#include "support/folder_helpers.h"

DWORD IniReadString(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(section, key, L"", buffer, size, file);
}

bool IniWriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  RemoveSharedName(file);
  if (!WritePrivateProfileStringW(section, key, value, file)) {
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    CreateParentFolders(file);
    if (!WritePrivateProfileStringW(section, key, value, file)) return false;
  }
  return true;
}
