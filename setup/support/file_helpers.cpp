// Creating files with their folders, and deleting read-only files.
#include "support/folder_helpers.h"

HANDLE CreateFileWithFolders(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile, bool createFolders) {
  HANDLE file = CreateFileW(name, access, shareMode, security, disposition, flags, templateFile);
  if (file == INVALID_HANDLE_VALUE) {
    // Read at once, before another call can replace the thread's last error.
    const DWORD error = GetLastError();
    // Only a request that may create or write the file makes its folders.
    const bool opensExisting = disposition == OPEN_EXISTING && (access & FILE_WRITE_DATA) == 0;
    // Only ERROR_PATH_NOT_FOUND points to a missing folder; after other errors new folders would
    // not help.
    if (!createFolders || opensExisting || error != ERROR_PATH_NOT_FOUND) return INVALID_HANDLE_VALUE;
    // The outcome is not checked here, since the second CreateFileW shows whether it worked.
    CreateParentFolders(name);
    file = CreateFileW(name, access, shareMode, security, disposition, flags, templateFile);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  }
  return file;
}

bool DeleteFileForce(LPCWSTR path) {
  if (DeleteFileW(path)) return true;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // DeleteFileW refuses read-only files, so that bit alone is cleared; it stays cleared if the
  // second attempt fails too.
  SetFileAttributesW(path, attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  return DeleteFileW(path) != FALSE;
}
