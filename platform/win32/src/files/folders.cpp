// CreateDirectoryW and RemoveDirectoryW. A folder link (a reparse point on Windows) is
// removed as a link, leaving its target alone. A folder that some handle holds without
// delete sharing cannot be removed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/hooks.h"
#include "files/attributes.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "files/share_registry.h"
#include "win32/errors.h"
#include "win32/files.h"

// mkdir creates just the last component, so a missing parent arrives as ENOENT or ENOTDIR and
// becomes ERROR_PATH_NOT_FOUND, not the ERROR_FILE_NOT_FOUND that the general mapping gives for
// ENOENT.
BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  auto path = winlayer::ResolveArgument(lpPathName);
  if (!path) return FALSE;
  if (mkdir(path->host.c_str(), 0755) != 0) {
    int err = errno;
    // A drive root is refused with ERROR_ACCESS_DENIED whatever errno says; an existing "C:\a"
    // gives ERROR_ALREADY_EXISTS.
    if (err == EEXIST || path->isRoot)
      SetLastError(path->isRoot ? ERROR_ACCESS_DENIED : ERROR_ALREADY_EXISTS);
    else
      SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : winlayer::Win32ErrorFromErrno(err));
    return FALSE;
  }
  winlayer::InheritSecurityOnCreate(path->host, true);
  return TRUE;
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
  auto path = winlayer::ResolveArgument(lpPathName);
  if (!path) return FALSE;
  if (path->isRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto facts = winlayer::ReadFacts(path->host);
  if (!facts) {
    SetLastError(errno == ENOENT ? winlayer::MissingNameError(path->host) : winlayer::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  if (!facts->isFolder) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // Held until return, so no open can be recorded under this lock between the DeleteBlocked check
  // and the removal.
  winlayer::ShareLock lock;
  struct stat st {};
  // lstat gives the identity of the link itself, not of its target.
  if (lstat(path->host.c_str(), &st) == 0 && winlayer::DeleteBlocked(winlayer::FileIdentity{st.st_dev, st.st_ino})) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  // rmdir refuses a symbolic link, so links go through unlink. This comes before the read-only
  // test, which therefore does not apply to links.
  if (facts->isLink) {
    if (unlink(path->host.c_str()) != 0) {
      winlayer::SetLastErrorFromErrno(errno);
      return FALSE;
    }
    return TRUE;
  }
  if (facts->attributes & FILE_ATTRIBUTE_READONLY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (rmdir(path->host.c_str()) != 0) {
    int err = errno;
    // POSIX allows either errno for a folder with entries; the general mapping would turn EEXIST
    // into ERROR_FILE_EXISTS.
    SetLastError(err == ENOTEMPTY || err == EEXIST ? ERROR_DIR_NOT_EMPTY : winlayer::Win32ErrorFromErrno(err));
    return FALSE;
  }
  return TRUE;
}
