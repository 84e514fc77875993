#include "support/file_links.h"

#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/scoped_handle.h"

bool IsSoleName(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info = {};
  return GetFileInformationByHandle(file, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         info.nNumberOfLinks == 1;
}

bool RemoveSharedName(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveLink(path);
  {
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const ScopedHandle file(
        CreateFileW(path, FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsValid() || IsSoleName(file.Get())) return false;
  }
  return DeleteFileW(path) != FALSE;
}

void RemoveWhatIsAt(LPCWSTR path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    RemoveLink(path);
  else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    DeleteFolder(path, DeleteAll);
  else if (!RemoveSharedName(path))
    DeleteFileForce(path);
}
