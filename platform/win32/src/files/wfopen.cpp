// _wfopen and _wremove on the emulated drives. A stream shares everything (as the Microsoft
// runtime's fopen does); it is refused when the file is read-only and the mode writes, or
// when another open of the file does not share what the mode does. Streams are not
// recorded as opens, so they do not block later opens.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "core/hooks.h"
#include "core/unicode.h"
#include "files/attributes.h"
#include "files/resolve.h"
#include "files/share_registry.h"
#include "win32/crt.h"
#include "win32/errors.h"
#include "win32/files.h"

FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) {
  if (!filename || !mode || !*mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::string hostMode;
  for (const wchar_t* m = mode; *m && *m != L','; ++m)
    if (*m != L't' && *m != L' ') hostMode += static_cast<char>(*m);
  bool writes = hostMode.find_first_of("wa+") != std::string::npos;
  auto path = winlayer::ResolveArgument(filename);
  if (!path) {
    errno = ENOENT;
    return nullptr;
  }
  struct stat st {};
  bool existed = stat(path->host.c_str(), &st) == 0;
  if (existed) {
    if (writes && winlayer::IsReadOnly(path->host)) {
      errno = EACCES;
      return nullptr;
    }
    winlayer::ShareLock lock;
    unsigned access = writes ? (winlayer::kShareRead | winlayer::kShareWrite) : static_cast<unsigned>(winlayer::kShareRead);
    if (winlayer::CheckShareModes(winlayer::FileIdentity{st.st_dev, st.st_ino}, access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
      errno = EACCES;
      return nullptr;
    }
  }
  FILE* file = std::fopen(path->host.c_str(), hostMode.c_str());
  if (file && !existed) {
    winlayer::StoreAttributes(path->host, FILE_ATTRIBUTE_ARCHIVE);
    winlayer::InheritSecurityOnCreate(path->host, false);
  }
  return file;
}

errno_t _wfopen_s(FILE** pFile, const wchar_t* filename, const wchar_t* mode) {
  if (!pFile) return EINVAL;
  *pFile = _wfopen(filename, mode);
  return *pFile ? 0 : errno;
}

int _wremove(const wchar_t* path) {
  if (DeleteFileW(path)) return 0;
  errno = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
  return -1;
}
