#include "support/file_links.h"

#include <string>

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
    const ScopedHandle file(CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsValid() || IsSoleName(file.Get())) return false;
  }
  return DeleteFileW(path) != FALSE;
}

bool PathWithoutLinks(LPCWSTR path) {
  const std::wstring full(path);
  const size_t drive = full.find(L'\\');  // the drive itself is not looked at
  if (drive == std::wstring::npos) return false;
  for (size_t end = full.find(L'\\', drive + 1);; end = full.find(L'\\', end + 1)) {
    const std::wstring prefix = full.substr(0, end);
    if (prefix.size() > drive + 1) {
      const DWORD attributes = GetFileAttributesW(prefix.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    }
    if (end == std::wstring::npos) return true;
  }
}
