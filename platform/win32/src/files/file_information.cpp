// GetFileInformationByHandle and GetFinalPathNameByHandleW: what the handle has open, read
// through its descriptor, so a name swapped meanwhile does not change the answer.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "files/attributes.h"
#include "files/file_object.h"
#include "files/host_errors.h"
#include "system/filetime.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace {

// The attribute word of an open file or folder; a handle of a link itself is a reparse point.
DWORD HandleAttributes(int fd, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
  const bool folder = S_ISDIR(st.st_mode);
  char text[16] = {};
  DWORD stored = folder ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  if (fgetxattr(fd, "user.winlayer.attributes", text, sizeof(text) - 1) > 0)
    stored = static_cast<DWORD>(std::strtoul(text, nullptr, 16)) & winlayer::kStorableAttributes;
  if (folder) stored |= FILE_ATTRIBUTE_DIRECTORY;
  return stored ? stored : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
  auto file = winlayer::FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!lpFileInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  BY_HANDLE_FILE_INFORMATION info = {};
  info.dwFileAttributes = HandleAttributes(file->fd(), st);
  info.ftCreationTime = winlayer::FileTimeFromTimespec(st.st_mtim);
  info.ftLastAccessTime = winlayer::FileTimeFromTimespec(st.st_atim);
  info.ftLastWriteTime = winlayer::FileTimeFromTimespec(st.st_mtim);
  info.dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
  const uint64_t size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  info.nFileSizeLow = static_cast<DWORD>(size);
  info.nNumberOfLinks = static_cast<DWORD>(S_ISDIR(st.st_mode) ? 1 : st.st_nlink);
  info.nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_ino) >> 32);
  info.nFileIndexLow = static_cast<DWORD>(st.st_ino);
  *lpFileInformation = info;
  return TRUE;
}

DWORD WINAPI GetFinalPathNameByHandleW(HANDLE hFile, LPWSTR lpszFilePath, DWORD cchFilePath, DWORD dwFlags) {
  auto file = winlayer::FileOfHandle(hFile);
  if (!file) return 0;
  if (dwFlags != (FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The kernel's name of the open descriptor: links on the way resolved, a link opened
  // itself named as the link.
  std::error_code ec;
  const auto host = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file->fd()), ec);
  const auto windows = ec ? std::nullopt : winlayer::WindowsPath(host);
  if (!windows) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const std::wstring name = L"\\\\?\\" + *windows;
  if (!lpszFilePath || cchFilePath <= name.size()) return static_cast<DWORD>(name.size() + 1);
  name.copy(lpszFilePath, name.size());
  lpszFilePath[name.size()] = L'\0';
  return static_cast<DWORD>(name.size());
}
