// GetFileAttributesW, GetFileAttributesExW and SetFileAttributesW.
#include <cerrno>

#include "files/attributes.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace {

// Shared lookup of both getters. When the name does not resolve, no error code is added here;
// later failures set one.
std::optional<winlayer::FileFacts> FactsOf(LPCWSTR name) {
  auto path = winlayer::ResolveArgument(name);
  if (!path) return std::nullopt;
  auto facts = winlayer::ReadFacts(path->host);
  if (!facts) {
    SetLastError(errno == ENOENT ? winlayer::MissingNameError(path->host) : winlayer::Win32ErrorFromErrno(errno));
    return std::nullopt;
  }
  // A name such as "notes.txt\" is refused for a file, while a link to a folder passes because
  // isFolder is true for it.
  if (path->trailingSeparator && !facts->isFolder) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  return facts;
}

}  // namespace

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
  auto facts = FactsOf(lpFileName);
  return facts ? facts->attributes : INVALID_FILE_ATTRIBUTES;
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto facts = FactsOf(lpFileName);
  if (!facts) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  data->dwFileAttributes = facts->attributes;
  data->ftCreationTime = facts->created;
  data->ftLastAccessTime = facts->accessed;
  data->ftLastWriteTime = facts->written;
  // The 64-bit size is split into halves: 5 GiB is 0x140000000, so high is 1 and low is
  // 0x40000000.
  data->nFileSizeHigh = static_cast<DWORD>(facts->size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(facts->size & 0xFFFFFFFF);
  return TRUE;
}

BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  auto path = winlayer::ResolveArgument(lpFileName);
  if (!path) return FALSE;
  // Read first so that a missing name gets its own error and a link is recognised before anything
  // is stored.
  auto facts = winlayer::ReadFacts(path->host);
  if (!facts) {
    SetLastError(errno == ENOENT ? winlayer::MissingNameError(path->host) : winlayer::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  if (facts->isLink) {
    // The host keeps no extended attributes on symbolic links.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Bits that cannot be stored are dropped without an error: read-only plus directory (0x11)
  // stores 0x01. FILE_ATTRIBUTE_NORMAL (0x80) stores 0, which clears the earlier bits.
  if (!winlayer::StoreAttributes(path->host, dwFileAttributes & winlayer::kStorableAttributes)) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
