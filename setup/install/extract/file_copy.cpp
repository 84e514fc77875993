/*
 * Opens files for copying and copies bytes between two handles. Both open functions take a link
 * itself instead of following it, then check the opened handle, so the file that was checked is
 * the one used. CopyOver works on handles that its caller opened and still owns.
 */
#include "install/extract/file_copy.h"

#include <vector>

#include "support/file_links.h"
#include "support/held_folder.h"
#include "support/scoped_handle.h"

HANDLE OpenOwnFile(LPCWSTR path) {
  ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.IsValid() && (!IsSoleName(file.Get()) || OpenedThroughLink(file.Get(), path))) file.Reset();
  return file.IsValid() ? file.Release() : INVALID_HANDLE_VALUE;
}

HANDLE OpenToWriteOver(LPCWSTR path) {
  ScopedHandle file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file.IsValid() && (!IsSoleName(file.Get()) || OpenedThroughLink(file.Get(), path))) file.Reset();
  return file.IsValid() ? file.Release() : INVALID_HANDLE_VALUE;
}

bool CopyOver(HANDLE from, HANDLE to) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(from, start, nullptr, FILE_BEGIN) || !SetFilePointerEx(to, start, nullptr, FILE_BEGIN))
    return false;
  std::vector<BYTE> buffer(1 << 20);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return false;
    if (read == 0) break;
    DWORD written = 0;
    if (!WriteFile(to, buffer.data(), read, &written, nullptr) || written != read) return false;
  }
  // A target longer than the source would keep its old tail: 3 MB written over 5 MB is cut at 3 MB
  // here, where the last write left the file pointer.
  return SetEndOfFile(to) != FALSE;
}
