#include <QDir>
#include <string>
#include <vector>

#include "ClearFolder.h"
#include "Win32Handle.h"

// Each folder is held open without sharing deletion while it is emptied, so it cannot be
// renamed or replaced and the names below it stay its own; each entry is opened as itself
// (a link or junction is not followed), checked through that handle and deleted through it.
// Where the system opens through a link although asked not to (Wine does so for links of
// the host's file system, which it still lists as reparse points), the entry's name says
// link while its handle does not: such an entry is neither entered nor deleted.
namespace {

struct Opened {
  Win32Handle handle;
  BY_HANDLE_FILE_INFORMATION info = {};
};

bool openEntry(const std::wstring& path, Opened& entry) {
  HANDLE handle = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  entry.handle.reset(handle);
  return GetFileInformationByHandle(handle, &entry.info) != FALSE;
}

bool isLink(const Opened& entry) { return (entry.info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool isFolder(const Opened& entry) { return (entry.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isLink(entry); }

// The handle shows a file or folder of its own while the name is a link: opened through it.
bool openedThroughLink(const Opened& entry, const std::wstring& path) {
  const DWORD named = GetFileAttributesW(path.c_str());
  return !isLink(entry) && (named == INVALID_FILE_ATTRIBUTES || (named & FILE_ATTRIBUTE_REPARSE_POINT));
}

// Deletes what the handle was opened on; a read-only file loses that attribute first.
bool deleteOpened(const Opened& entry) {
  if (entry.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = (entry.info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(entry.handle.get(), FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(entry.handle.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

std::vector<std::wstring> entryNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Empties the folder (ending with a backslash) held open by the caller.
bool clearOpenFolder(const std::wstring& folder, bool& wasEmpty) {
  const std::vector<std::wstring> names = entryNames(folder);
  wasEmpty = names.empty();
  bool cleared = true;
  for (const std::wstring& name : names) {
    Opened entry;
    if (!openEntry(folder + name, entry)) {
      if (GetLastError() != ERROR_FILE_NOT_FOUND) cleared = false;
      continue;
    }
    if (openedThroughLink(entry, folder + name)) {
      cleared = false;
      continue;
    }
    if (!isFolder(entry)) {
      if (!deleteOpened(entry)) cleared = false;
      continue;
    }
    bool childWasEmpty = false;
    if (!clearOpenFolder(folder + name + L"\\", childWasEmpty)) cleared = false;
    if (childWasEmpty) deleteOpened(entry);  // a folder not empty by now stays
  }
  return cleared;
}

}  // namespace

bool clearFolder(const QString& path, bool removeIfEmpty) {
  std::wstring folder = QDir::toNativeSeparators(path).toStdWString();
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  Opened top;
  if (!openEntry(folder, top)) return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
  if (!isFolder(top) || openedThroughLink(top, folder)) return false;  // a link in its place is not followed
  bool wasEmpty = false;
  const bool cleared = clearOpenFolder(folder + L"\\", wasEmpty);
  if (wasEmpty && removeIfEmpty) {
    deleteOpened(top);
    return true;
  }
  return cleared;
}
