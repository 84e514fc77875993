// Creating folders and folder chains. They take what their parents pass on; only a folder
// made for every user of the machine gets the rights of "Users", on the folder created.
#include <cwchar>

#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/os_info.h"
#include "support/user_rights.h"

namespace {

bool IsFolder(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CreateOneFolder(LPCWSTR path) { CreateDirectoryW(path, nullptr); }

}  // namespace

bool CreateFolder(LPCWSTR path, bool createParents) {
  if (!CreateDirectoryW(path, nullptr)) {
    if (!createParents || GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    CreateFolderTree(path);
    if (!IsFolder(path)) return false;
  }
  return true;
}

bool CreateSharedFolder(LPCWSTR path) {
  if (!CreateFolder(path, true)) return false;
  // The folder is opened without following a link and held while it gets the entry: a link
  // swapped in after the creation gets nothing, and the setup's call fails.
  const HeldFolder folder(path, READ_CONTROL | WRITE_DAC);
  if (folder.GetState() != HeldFolder::Folder) return false;
  if (IsVistaOrLater()) GrantUserRights(folder.Handle());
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
