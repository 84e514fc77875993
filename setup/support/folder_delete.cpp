// Recursive folder deletion in three modes. Directory links, the folder given included,
// are never followed, so nothing outside the folder is touched.
#include <cwchar>
#include <string>

#include "support/find_handle.h"
#include "support/folder_helpers.h"

namespace {

bool RemovesFolders(int mode) { return mode == DeleteAll || mode == DeleteFoldersOnly; }
bool RemovesFiles(int mode) { return mode == DeleteAll || mode == DeleteFilesOnly; }

void ClearReadOnly(const std::wstring& path, DWORD attributes) {
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

bool RemoveFolderItself(const std::wstring& path) {
  ClearReadOnly(path, GetFileAttributesW(path.c_str()));
  return RemoveDirectoryW(path.c_str()) != FALSE;
}

bool IsFolderLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Deletes one entry of the folder; returns the outcome, or `previous` when the mode
// leaves the entry alone.
bool DeleteEntry(const std::wstring& child, const WIN32_FIND_DATAW& entry, int mode, bool previous) {
  const DWORD attributes = entry.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return DeleteFolder(child.c_str(), mode);
    // A junction or directory link: remove the link as an empty folder, never its target.
    return RemovesFolders(mode) ? RemoveFolderItself(child) : previous;
  }
  if (!RemovesFiles(mode)) return previous;
  ClearReadOnly(child, attributes);
  return DeleteFileW(child.c_str()) != FALSE;
}

}  // namespace

bool DeleteFolder(LPCWSTR path, int mode) {
  if (path == nullptr) return false;
  const size_t length = wcslen(path);
  if (length < 2 || length > MAX_PATH) return false;
  std::wstring folder(path);
  if (folder.back() == L'\\' || folder.back() == L'/') folder.pop_back();
  // The folder given may itself be a link (anyone who can replace it can make it one):
  // it goes as a link, and what it points to is never listed.
  if (IsFolderLink(GetFileAttributesW(folder.c_str()))) return !RemovesFolders(mode) || RemoveFolderItself(folder);

  bool result = true;
  {
    WIN32_FIND_DATAW entry = {};
    FindHandle find(FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE) return false;
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      result = DeleteEntry(folder + L"\\" + name, entry, mode, result);
    } while (FindNextFileW(find.Get(), &entry));
  }
  if (RemovesFolders(mode)) return RemoveFolderItself(folder);
  return result;
}
