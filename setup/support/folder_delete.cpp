// Recursive folder deletion in three modes. Links are never followed: each folder is
// opened without following a link and held without delete sharing while its entries are
// listed and deleted, so it cannot be swapped for a link between the check and the
// deletion; a link, the folder given included, is removed as a link.
#include <cwchar>
#include <string>

#include "support/find_handle.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"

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

bool DeleteTree(const std::wstring& folder, int mode);

// Deletes one entry of the folder; returns the outcome, or `previous` when the mode
// leaves the entry alone.
bool DeleteEntry(const std::wstring& child, const WIN32_FIND_DATAW& entry, int mode, bool previous) {
  const DWORD attributes = entry.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return DeleteTree(child, mode);
    return RemovesFolders(mode) ? RemoveLink(child.c_str()) : previous;
  }
  if (!RemovesFiles(mode)) return previous;
  ClearReadOnly(child, attributes);
  return DeleteFileW(child.c_str()) != FALSE;
}

// Modes 0 and 2: whether the folder went; mode 1: the outcome of the last deletion below it
// (true when there was none).
bool DeleteTree(const std::wstring& folder, int mode) {
  bool result = true;
  {
    const HeldFolder held(folder.c_str());
    // A junction or directory link, also one swapped in after the folder was listed: the
    // link goes, never what it points to.
    if (held.GetState() == HeldFolder::Link) return !RemovesFolders(mode) || RemoveLink(folder.c_str());
    if (held.GetState() != HeldFolder::Folder) return false;

    WIN32_FIND_DATAW entry = {};
    FindHandle find(FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE) return false;
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      result = DeleteEntry(folder + L"\\" + name, entry, mode, result);
    } while (FindNextFileW(find.Get(), &entry));
  }
  // Released first: the folder's own handle does not share delete either.
  if (RemovesFolders(mode)) return RemoveFolderItself(folder);
  return result;
}

}  // namespace

bool DeleteFolder(LPCWSTR path, int mode) {
  if (path == nullptr) return false;
  const size_t length = wcslen(path);
  if (length < 2 || length > MAX_PATH) return false;
  std::wstring folder(path);
  if (folder.back() == L'\\' || folder.back() == L'/') folder.pop_back();
  return DeleteTree(folder, mode);
}
