// CreateFileW: the five dispositions, access and share modes, read-only and hidden rules.
// With FILE_FLAG_OPEN_REPARSE_POINT a final symbolic link is opened itself, never followed:
// the handle serves share modes and deletion, not data, so data access to a link fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/hooks.h"
#include "files/attributes.h"
#include "files/file_object.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace winlayer {
namespace {

// The arguments of CreateFileW as given. The unsigned access passed beside a Request holds the
// kShare bits from ConflictingAccess, and the checks work on those.
struct Request {
  DWORD access;
  DWORD share;
  DWORD disposition;
  DWORD flags;
};

// With neither data bit set the file is still opened read-only, because the handle needs a
// descriptor; FileObject::CanRead then refuses reads, since it looks at the access bits and not at
// the descriptor.
int OpenFlags(unsigned access) {
  int flags = O_CLOEXEC;
  if ((access & kShareRead) && (access & kShareWrite)) return flags | O_RDWR;
  if (access & kShareWrite) return flags | O_WRONLY;
  return flags | O_RDONLY;
}

// Windows' refusals for an existing file, before anything is opened.
DWORD CheckExisting(const ResolvedPath& path, const struct stat& st, const Request& request, unsigned access) {
  // A folder can be opened only with FILE_FLAG_BACKUP_SEMANTICS.
  if (S_ISDIR(st.st_mode)) return (request.flags & FILE_FLAG_BACKUP_SEMANTICS) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  if (path.trailingSeparator) return ERROR_INVALID_NAME;
  if (request.disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  DWORD stored = StoredAttributes(path.host, false);
  bool truncates = request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING;
  // A read-only file refuses deletion as well as writing, and refuses a truncating disposition
  // even when no write access was asked for.
  if ((stored & FILE_ATTRIBUTE_READONLY) && (truncates || (access & (kShareWrite | kShareDelete))))
    return ERROR_ACCESS_DENIED;
  if (request.disposition == CREATE_ALWAYS) {
    DWORD wanted = request.flags & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Refuses when the file has a hidden or system bit the caller did not name. Stored hidden and
    // system (6) with only hidden wanted (2) leaves 6 & ~2 = 4, so access is denied; naming more
    // bits than are stored is fine.
    if ((stored & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) & ~wanted) return ERROR_ACCESS_DENIED;
  }
  return ERROR_SUCCESS;
}

// The mask drops the FILE_FLAG bits that share this argument: FILE_FLAG_DELETE_ON_CLOSE with
// hidden gives 0x22, hidden plus archive.
DWORD NewFileAttributes(DWORD flags) { return (flags & kStorableAttributes) | FILE_ATTRIBUTE_ARCHIVE; }

HANDLE Fail(DWORD code) {
  SetLastError(code);
  return INVALID_HANDLE_VALUE;
}

bool OpensLinkItself(const Request& request) { return (request.flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0; }

// The link itself: no data access, and nothing that would write or truncate it.
DWORD CheckLink(const Request& request, unsigned access) {
  if (request.disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  bool truncates = request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING;
  // Read access is not refused here; the O_PATH descriptor from OpenHost makes the reads
  // themselves fail.
  if (truncates || (access & kShareWrite)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

int OpenHost(const ResolvedPath& path, const struct stat& st, const Request& request, unsigned access) {
  int noFollow = OpensLinkItself(request) ? O_NOFOLLOW : 0;
  // O_PATH is what lets O_NOFOLLOW open the link; without it the open would fail with ELOOP. This
  // case arises only when CreateFileW used lstat.
  if (S_ISLNK(st.st_mode)) return open(path.host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  // Folders are opened read-only whatever the access, since the host refuses to open one for
  // writing. O_DIRECTORY makes the open fail if something else has taken the folder's place.
  if (S_ISDIR(st.st_mode)) return open(path.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow);
  return open(path.host.c_str(), OpenFlags(access) | noFollow);
}

HANDLE OpenExisting(const ResolvedPath& path, const struct stat& st, const Request& request, unsigned access) {
  DWORD refused = S_ISLNK(st.st_mode) ? CheckLink(request, access) : CheckExisting(path, st, request, access);
  if (refused) return Fail(refused);
  // Held until return, so the share check, the open and RecordOpen form one step; releasing it
  // earlier would let two conflicting opens both pass the check.
  ShareLock lock;
  FileIdentity identity{st.st_dev, st.st_ino};
  if (DWORD conflict = CheckShareModes(identity, access, request.share)) return Fail(conflict);
  int fd = OpenHost(path, st, request, access);
  // ELOOP: a link took the place of what was checked; it is not followed.
  if (fd < 0) return Fail(errno == ELOOP ? ERROR_ACCESS_DENIED : SetLastErrorFromErrno(errno));
  bool truncates = request.disposition == CREATE_ALWAYS || request.disposition == TRUNCATE_EXISTING;
  // The contents go only after the refusals, the share check and the open have passed, so a call
  // refused there leaves the file as it was.
  if (truncates && ftruncate(fd, 0) != 0) {
    // Saved because close may overwrite errno.
    int err = errno;
    close(fd);
    return Fail(Win32ErrorFromErrno(err));
  }
  if (request.disposition == CREATE_ALWAYS)
    StoreAttributes(path.host, NewFileAttributes(request.flags));
  auto record = RecordOpen(identity, access, request.share);
  // An empty path means nothing is deleted; the FileObject destructor tests for that.
  std::filesystem::path deleteOnClose = (request.flags & FILE_FLAG_DELETE_ON_CLOSE) ? path.host : std::filesystem::path();
  HANDLE handle = InsertHandle(std::make_shared<FileObject>(fd, access, std::move(record), deleteOnClose, path.drive));
  bool reportsExisting = request.disposition == OPEN_ALWAYS || request.disposition == CREATE_ALWAYS;
  // Set last, after the calls above that might change it. A successful OPEN_ALWAYS or
  // CREATE_ALWAYS tells the caller through this code that the file was already there.
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE CreateNew(const ResolvedPath& path, const Request& request, unsigned access) {
  if (request.disposition == OPEN_EXISTING || request.disposition == TRUNCATE_EXISTING)
    return Fail(MissingNameError(path.host));
  if (path.trailingSeparator) return Fail(ERROR_INVALID_NAME);
  ShareLock lock;
  // O_EXCL makes the creation fail if the name has appeared since CreateFileW looked, instead of
  // opening a file that passed no checks.
  int fd = open(path.host.c_str(), OpenFlags(access) | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    int err = errno;
    // O_CREAT would have made the file itself, so ENOENT here points to a missing folder on the
    // way.
    return Fail(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err));
  }
  // A new file marked read-only can still be written through this handle: the attribute is tested
  // in CheckExisting, which applies to later opens.
  StoreAttributes(path.host, NewFileAttributes(request.flags));
  InheritSecurityOnCreate(path.host, false);
  struct stat st {};
  // The identity for the share record comes from the descriptor, so it is that of the file just
  // created even if the name changes.
  fstat(fd, &st);
  auto record = RecordOpen(FileIdentity{st.st_dev, st.st_ino}, access, request.share);
  std::filesystem::path deleteOnClose = (request.flags & FILE_FLAG_DELETE_ON_CLOSE) ? path.host : std::filesystem::path();
  HANDLE handle = InsertHandle(std::make_shared<FileObject>(fd, access, std::move(record), deleteOnClose, path.drive));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

}  // namespace
}  // namespace winlayer

HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  using namespace winlayer;
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
  unsigned access = ConflictingAccess(dwDesiredAccess);
  // Truncating needs write access; this is refused before the name is even resolved.
  if (dwCreationDisposition == TRUNCATE_EXISTING && !(access & kShareWrite)) return Fail(ERROR_INVALID_PARAMETER);
  auto path = ResolveArgument(lpFileName);
  if (!path) return INVALID_HANDLE_VALUE;
  Request request{dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes};
  // Two rounds: a file that appears between the lookup and CreateNew is found by the second lookup
  // and goes through OpenExisting with all its checks.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat st {};
    // The choice of call decides what st describes: the link itself, or what it leads to.
    // OpenExisting picks its checks by that.
    int found = OpensLinkItself(request) ? lstat(path->host.c_str(), &st) : stat(path->host.c_str(), &st);
    if (found == 0) return OpenExisting(*path, st, request, access);
    if (errno != ENOENT) return Fail(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
    HANDLE handle = CreateNew(*path, request, access);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    // Another process created it in between: open what is there now.
  }
  return Fail(ERROR_SHARING_VIOLATION);
}
