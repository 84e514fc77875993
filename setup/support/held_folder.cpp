#include "support/held_folder.h"

HeldFolder::HeldFolder(LPCWSTR path)
    : m_handle(CreateFileW(path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)) {
  if (!m_handle.IsValid()) {
    const DWORD error = GetLastError();
    m_state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Missing : NotFolder;
    return;
  }
  // The name cannot change while the handle is open, so these are the attributes of what
  // was opened.
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    m_state = Link;
  else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    m_state = Folder;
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
