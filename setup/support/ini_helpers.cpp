// INI values through the profile functions; a new INI file gets the rights of "Users".
#include "support/ini_helpers.h"

#include "support/folder_helpers.h"
#include "support/user_rights.h"

DWORD IniReadString(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(section, key, L"", buffer, size, file);
}

bool IniWriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  const bool existed = GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES;
  if (!WritePrivateProfileStringW(section, key, value, file)) {
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    CreateParentFolders(file);
    if (!WritePrivateProfileStringW(section, key, value, file)) return false;
  }
  if (!existed) GrantUserRights(file);
  return true;
}
