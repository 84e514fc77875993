/*
 * Turns the errno of failed host calls into the codes that callers read with GetLastError. One
 * switch holds the mapping, and SetLastErrorFromErrno stores its result. ENOENT alone does not
 * tell a missing file from a missing folder, so callers that have the path use MissingNameError,
 * which looks at the parent.
 */
#include "files/host_errors.h"

#include <cerrno>

#include "win32/errors.h"

namespace winlayer {

DWORD Win32ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EBUSY: return ERROR_BUSY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case ELOOP: return 1921 /* ERROR_CANT_RESOLVE_FILENAME */;
    // An errno without a case, such as EINVAL, ends here.
    default: return ERROR_INVALID_PARAMETER;
  }
}

DWORD SetLastErrorFromErrno(int err) {
  DWORD code = Win32ErrorFromErrno(err);
  SetLastError(code);
  return code;
}

DWORD MissingNameError(const std::filesystem::path& host) {
  // With an error_code is_directory does not throw; a failed query counts as a missing folder.
  std::error_code ec;
  return std::filesystem::is_directory(host.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace winlayer
