// Creating folders and folder chains; each new folder gets the rights of "Users" on Vista
// or later.
#include <cwchar>

#include "support/folder_helpers.h"
#include "support/os_info.h"
#include "support/user_rights.h"

namespace {

bool IsFolder(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CreateOneFolder(LPCWSTR path) {
  if (CreateDirectoryW(path, nullptr) && IsVistaOrLater()) GrantUserRights(path);
}

}  // namespace

bool CreateFolder(LPCWSTR path, bool createParents) {
  if (!CreateDirectoryW(path, nullptr)) {
    if (!createParents || GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    CreateFolderTree(path);
    if (!IsFolder(path)) return false;
  }
  if (IsVistaOrLater()) GrantUserRights(path);
  return true;
}

void CreateFolderTree(LPCWSTR path) {
  if (path == nullptr || IsFolder(path) || wcslen(path) >= MAX_PATH) return;
  wchar_t buffer[MAX_PATH] = {};
  wcscpy(buffer, path);
  wchar_t* cut = wcschr(buffer, L'\\');
  if (cut == nullptr) return;
  // Everything before the first backslash (the drive) is never created.
  while ((cut = wcschr(cut + 1, L'\\')) != nullptr) {
    *cut = L'\0';
    if (!IsFolder(buffer)) CreateOneFolder(buffer);
    *cut = L'\\';
    if (cut[1] == L'\0') break;
  }
  if (!IsFolder(buffer)) CreateOneFolder(buffer);
}

void CreateParentFolders(LPCWSTR path) {
  if (path == nullptr || wcslen(path) >= MAX_PATH) return;
  wchar_t buffer[MAX_PATH] = {};
  wcscpy(buffer, path);
  wchar_t* last = wcsrchr(buffer, L'\\');
  if (last == nullptr) return;
  *last = L'\0';
  if (!IsFolder(buffer)) CreateFolderTree(buffer);
}

void EnsureFolderForFile(LPCWSTR path) {
  if (path == nullptr || GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return;
  const wchar_t* name = wcsrchr(path, L'\\');
  name = name ? name + 1 : path;
  if (*name == L'\0' || wcschr(name, L'.') == nullptr)
    CreateFolderTree(path);
  else
    CreateParentFolders(path);
}
