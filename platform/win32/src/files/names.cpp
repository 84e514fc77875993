// DeleteFileW, MoveFileW/MoveFileExW and CopyFileW with Windows' refusals: read-only files
// cannot be deleted or replaced, and a file that some process holds open without
// FILE_SHARE_DELETE cannot be deleted, renamed or replaced.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/hooks.h"
#include "core/paths.h"
#include "files/attributes.h"
#include "files/drive_room.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "files/share_registry.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace fs = std::filesystem;
using winlayer::FileIdentity;

namespace {

// Lets a refusal be written as one return statement.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Reads errno, so it must run straight after the failing call, before anything else can change it.
DWORD LstatError(const fs::path& host) {
  return errno == ENOENT ? winlayer::MissingNameError(host) : winlayer::Win32ErrorFromErrno(errno);
}

// Whether an existing target may be replaced by a move or a copy.
DWORD CheckReplaceable(const fs::path& host, const struct stat& st) {
  // The caller must hold a ShareLock, because DeleteBlocked reads the shared records.
  // ERROR_SUCCESS is zero, so callers can test the result as a condition.
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  DWORD stored = winlayer::StoredAttributes(host, false);
  if (stored & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return ERROR_ACCESS_DENIED;
  if (winlayer::DeleteBlocked(FileIdentity{st.st_dev, st.st_ino})) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

// The target spelled as the caller wrote its last component (a rename may change case only).
fs::path LiteralTarget(LPCWSTR name, const fs::path& matched) {
  // For a move of a.txt to A.TXT the matched path may end in the existing a.txt; this keeps its
  // parent and puts A.TXT back as the last component. A name without components has nothing to
  // respell.
  auto parsed = winlayer::ParseWindowsPath(name);
  if (!parsed || parsed->components.empty()) return matched;
  return matched.parent_path() / fs::path(std::wstring(parsed->components.back()));
}

// Room on the target's drive for what a copy or move brings there (a replaced file's room is
// reused); false with ERROR_DISK_FULL when the drive has a size and no room for it.
bool RoomFor(wchar_t targetDrive, uint64_t bytes, const struct stat* replaced) {
  // A null drive means there is no size limit to enforce, so the answer is true.
  const winlayer::Drive* drive = winlayer::SizedDrive(targetDrive);
  // Replacing a 300-byte file with 1000 bytes passes 300 as reused and 1000 as needed. A target
  // that is absent or not a regular file gives back 0.
  const uint64_t reused = replaced && S_ISREG(replaced->st_mode) ? static_cast<uint64_t>(replaced->st_size) : 0;
  return !drive || winlayer::MakeRoom(*drive, reused, bytes);
}

// Stands in for rename when the two host paths lie on different file systems. It copies a single
// file and has no recursive copy, so folders are refused.
BOOL MoveAcrossDevices(const fs::path& from, const fs::path& to, bool folder) {
  if (folder) return Fail(ERROR_NOT_SAME_DEVICE);
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(winlayer::Win32ErrorFromErrno(ec.value()));
  // The source's attributes are read while it still exists. Its unlink comes last, so a failed
  // copy leaves the source in place.
  winlayer::StoreAttributes(to, winlayer::StoredAttributes(from, false));
  unlink(from.c_str());
  return TRUE;
}

}  // namespace

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
  auto path = winlayer::ResolveArgument(lpFileName);
  if (!path) return FALSE;
  // A name such as "a.txt\" is refused before the disk is looked at.
  if (path->trailingSeparator) return Fail(ERROR_INVALID_NAME);
  auto facts = winlayer::ReadFacts(path->host);
  if (!facts) return Fail(LstatError(path->host));
  if (facts->isFolder) return Fail(ERROR_ACCESS_DENIED);
  if (facts->attributes & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
  // The lock covers the identity lookup, the sharing check and the unlink, so a new open cannot be
  // recorded in between.
  winlayer::ShareLock lock;
  struct stat st {};
  if (lstat(path->host.c_str(), &st) != 0) return Fail(LstatError(path->host));
  if (winlayer::DeleteBlocked(FileIdentity{st.st_dev, st.st_ino})) return Fail(ERROR_SHARING_VIOLATION);
  if (unlink(path->host.c_str()) != 0) return Fail(winlayer::Win32ErrorFromErrno(errno));
  return TRUE;
}

// Moves by rename where the host allows it, and by copy and delete where it does not. All refusals
// come first, because rename would replace an existing file without asking. The source's read-only
// attribute is not tested; read-only matters just for a target being replaced.
BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
  if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT) return Fail(ERROR_NOT_SUPPORTED);  // the machine never reboots
  auto from = winlayer::ResolveArgument(lpExistingFileName);
  auto to = winlayer::ResolveArgument(lpNewFileName);
  if (!from || !to) return FALSE;
  winlayer::ShareLock lock;
  struct stat source {};
  if (lstat(from->host.c_str(), &source) != 0) return Fail(LstatError(from->host));
  if (winlayer::DeleteBlocked(FileIdentity{source.st_dev, source.st_ino})) return Fail(ERROR_SHARING_VIOLATION);
  fs::path target = to->host;
  struct stat existing {};
  const bool exists = lstat(target.c_str(), &existing) == 0;
  if (exists) {
    // Equal device and inode mean both names reach one file. Without this branch a change of case
    // would fail with ERROR_ALREADY_EXISTS.
    if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
      target = LiteralTarget(lpNewFileName, target);  // same file: a change of case
    } else {
      if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
      if (DWORD refused = CheckReplaceable(target, existing)) return Fail(refused);
    }
  }
  // A move within one drive adds no bytes to it, so room is checked only when the drive letter
  // changes. A folder counts with CountUse, a regular file with its size, anything else as 0.
  if (from->drive != to->drive) {
    const uint64_t bytes = S_ISDIR(source.st_mode) ? winlayer::CountUse(from->host)
                           : S_ISREG(source.st_mode) ? static_cast<uint64_t>(source.st_size) : 0;
    if (!RoomFor(to->drive, bytes, exists ? &existing : nullptr)) return FALSE;
  }
  if (rename(from->host.c_str(), target.c_str()) == 0) return TRUE;
  int err = errno;
  // Two drive letters may share a host file system, so the need for a copy is decided by EXDEV and
  // not by comparing letters.
  if (err == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED)) return MoveAcrossDevices(from->host, target, S_ISDIR(source.st_mode));
  // The source was found by lstat above, so ENOENT here is taken to mean that the target's folder
  // is missing.
  return Fail(err == ENOENT ? ERROR_PATH_NOT_FOUND : winlayer::Win32ErrorFromErrno(err));
}

// Without MOVEFILE_REPLACE_EXISTING, a target that is a different existing file makes the move
// fail with ERROR_ALREADY_EXISTS.
BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  auto from = winlayer::ResolveArgument(lpExistingFileName);
  auto to = winlayer::ResolveArgument(lpNewFileName);
  if (!from || !to) return FALSE;
  winlayer::ShareLock lock;
  struct stat source {};
  // stat follows links, so copying a link copies the file it points to, and the sharing checks use
  // that file's identity.
  if (stat(from->host.c_str(), &source) != 0) return Fail(LstatError(from->host));
  if (S_ISDIR(source.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // The copy counts as a reader that shares everything, so it conflicts just with live opens that
  // did not grant FILE_SHARE_READ.
  if (winlayer::CheckShareModes(FileIdentity{source.st_dev, source.st_ino}, winlayer::kShareRead,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
    return Fail(ERROR_SHARING_VIOLATION);
  struct stat existing {};
  bool replacing = stat(to->host.c_str(), &existing) == 0;
  if (replacing) {
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
    // Source and target are one file, so there is nothing to copy; this also catches two spellings
    // or links that lead to the same file.
    if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    if (DWORD refused = CheckReplaceable(to->host, existing)) return Fail(refused);
    // Share mode 0 makes the copy an exclusive writer: a live open with read, write or delete
    // access blocks it, even one that shares everything.
    if (winlayer::CheckShareModes(FileIdentity{existing.st_dev, existing.st_ino}, winlayer::kShareWrite, 0))
      return Fail(ERROR_SHARING_VIOLATION);
  }
  if (!RoomFor(to->drive, static_cast<uint64_t>(source.st_size), replacing ? &existing : nullptr)) return FALSE;
  std::error_code ec;
  fs::copy_file(from->host, to->host, fs::copy_options::overwrite_existing, ec);
  // The source passed stat above, so ENOENT is put down to the target's folder.
  if (ec) return Fail(ec.value() == ENOENT ? ERROR_PATH_NOT_FOUND : winlayer::Win32ErrorFromErrno(ec.value()));
  winlayer::StoreAttributes(to->host, winlayer::StoredAttributes(from->host, false) | FILE_ATTRIBUTE_ARCHIVE);
  // A replaced file already has its security, so inheritance is applied to new files alone.
  if (!replacing) winlayer::InheritSecurityOnCreate(to->host, false);
  return TRUE;
}
