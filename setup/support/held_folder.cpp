#include "support/held_folder.h"

#include <string>

namespace {

std::wstring WithoutTrailingBackslashes(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

// Some file systems show a link at a parent, or the object itself, only by this path.
bool OpenedThroughLink(HANDLE object, LPCWSTR path) {
  WCHAR reachedPath[MAX_PATH * 2] = {};
  const DWORD length =
      GetFinalPathNameByHandleW(object, reachedPath, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length == 0 || length >= MAX_PATH * 2) return false;
  std::wstring reached(reachedPath, length);
  if (reached.rfind(L"\\\\?\\", 0) == 0) reached.erase(0, 4);
  return lstrcmpiW(WithoutTrailingBackslashes(reached).c_str(), WithoutTrailingBackslashes(path).c_str()) != 0;
}

HeldFolder::HeldFolder(LPCWSTR path, DWORD access)
    : m_handle(CreateFileW(path, FILE_LIST_DIRECTORY | access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)) {
  if (!m_handle.IsValid()) {
    const DWORD error = GetLastError();
    m_state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Missing : NotFolder;
    return;
  }
  // The attributes of what was opened, read through the handle; the name's own attributes
  // too, since the name cannot change while the handle is open and some file systems
  // report a link only there.
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(m_handle.Get(), &info)) info.dwFileAttributes = INVALID_FILE_ATTRIBUTES;
  const DWORD named = GetFileAttributesW(path);
  if (info.dwFileAttributes == INVALID_FILE_ATTRIBUTES || named == INVALID_FILE_ATTRIBUTES) {
    m_state = NotFolder;
  } else if (((info.dwFileAttributes | named) & FILE_ATTRIBUTE_REPARSE_POINT) ||
             OpenedThroughLink(m_handle.Get(), path)) {
    m_state = Link;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    m_state = Folder;
  }
  if (m_state != Folder) m_handle.Reset();
}

bool RemoveLink(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  // A link to a folder goes with RemoveDirectoryW, a link to a file with DeleteFileW;
  // neither follows the link it is given.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryW(path) != FALSE;
  return DeleteFileW(path) != FALSE;
}

bool ReachedThroughLink(LPCWSTR path) {
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const ScopedHandle object(CreateFileW(path, FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info = {};
  return !object.IsValid() || !GetFileInformationByHandle(object.Get(), &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || OpenedThroughLink(object.Get(), path);
}
