// Reading, writing, the file pointer and the size of an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/drive_room.h"
#include "files/file_object.h"
#include "files/host_errors.h"
#include "resources/resource_modules.h"
#include "system/filetime.h"
#include "win32/errors.h"
#include "win32/files.h"

using winlayer::FileOfHandle;

namespace {

// The high half is widened before the shift: high 1 and low 0x10 give 0x100000010.
off_t OverlappedOffset(const OVERLAPPED* overlapped) {
  return static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
}

// Turns every move into an absolute position first, so that a target before the start gets
// ERROR_NEGATIVE_SEEK: from position 100, a distance of -150 gives -50.
bool Seek(int fd, LONGLONG distance, DWORD method, LONGLONG* result) {
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  off_t base = whence == SEEK_SET ? 0 : lseek(fd, 0, whence);
  if (base < 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return false;
  }
  if (base + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  off_t position = lseek(fd, static_cast<off_t>(base + distance), SEEK_SET);
  if (position < 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return false;
  }
  *result = position;
  return true;
}

// Bytes of an embedded resource go from the program's file to the output inside the kernel:
// the resource's pages never become part of this process's memory. Returns how many bytes
// were copied; the caller writes the rest the ordinary way.
DWORD CopyResourceBytes(int out, const void* buffer, DWORD size, off_t* offset) {
  // A buffer that is not resource data yields 0 copied bytes, and WriteFile then writes everything
  // itself.
  const auto source = winlayer::ResourceFileBytes(buffer, size);
  if (!source) return 0;
  const int in = open(source->file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return 0;
  off_t from = source->offset;
  DWORD done = 0;
  while (done < size) {
    // With a null offset the output's file pointer is used and moved; otherwise *offset advances
    // and the pointer stays. The source position advances through from.
    ssize_t n = copy_file_range(in, &from, out, offset, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    // A failure or an early end is not reported: the count so far is returned and WriteFile
    // continues from there.
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  close(in);
  return done;
}

// On a drive with a size, a file may end at `end` only when the drive has room for its growth.
// As on Windows, where the file system allocates a write's whole extension before it copies,
// a write that does not fit fails as a whole (ERROR_DISK_FULL) and writes nothing.
bool RoomToEndAt(const winlayer::FileObject& file, off_t end) {
  const winlayer::Drive* drive = winlayer::SizedDrive(file.drive());
  if (!drive) return true;
  struct stat st {};
  if (fstat(file.fd(), &st) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return false;
  }
  // The end never counts as less than the current size, so overwriting or shortening asks for no
  // growth: a 10000-byte file written up to 6000 goes from 10000 to 10000.
  return winlayer::MakeRoom(*drive, static_cast<uint64_t>(st.st_size),
                            static_cast<uint64_t>(std::max<off_t>(st.st_size, end)));
}

// A write of `bytes` at `offset` (-1: at the file pointer).
bool RoomToWrite(const winlayer::FileObject& file, off_t offset, DWORD bytes) {
  // Tested here as well so that drives without a limit skip the seek.
  if (!winlayer::SizedDrive(file.drive())) return true;
  const off_t start = offset >= 0 ? offset : lseek(file.fd(), 0, SEEK_CUR);
  if (start < 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return false;
  }
  return RoomToEndAt(file, start + static_cast<off_t>(bytes));
}

}  // namespace

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  // Cleared first so that the failing returns below report 0 bytes, even after a partial read.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto* out = static_cast<char*>(lpBuffer);
  DWORD done = 0;
  // -1 selects the file pointer; any offset from 0 up selects pread, which leaves the pointer
  // alone.
  off_t offset = lpOverlapped ? OverlappedOffset(lpOverlapped) : -1;
  while (done < nNumberOfBytesToRead) {
    ssize_t n = offset >= 0 ? pread(file->fd(), out + done, nNumberOfBytesToRead - done, offset + done)
                            : read(file->fd(), out + done, nNumberOfBytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      winlayer::SetLastErrorFromErrno(errno);
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
  // At the end of the file a plain read succeeds with 0 bytes, while one with an OVERLAPPED fails
  // with ERROR_HANDLE_EOF. Asking for 0 bytes succeeds either way.
  if (lpOverlapped && done == 0 && nNumberOfBytesToRead > 0) {
    SetLastError(ERROR_HANDLE_EOF);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const auto* in = static_cast<const char*>(lpBuffer);
  off_t offset = lpOverlapped ? OverlappedOffset(lpOverlapped) : -1;
  // Must come before the first byte is copied, so that a write without room changes nothing in the
  // file.
  if (!RoomToWrite(*file, offset, nNumberOfBytesToWrite)) return FALSE;
  // A separate copy, because CopyResourceBytes advances it while the loop below adds done to
  // offset. With offset 100 and 40 bytes copied the loop resumes at 140; had offset itself moved,
  // it would resume at 180.
  off_t copiedTo = offset;
  DWORD done = CopyResourceBytes(file->fd(), lpBuffer, nNumberOfBytesToWrite, offset >= 0 ? &copiedTo : nullptr);
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = offset >= 0 ? pwrite(file->fd(), in + done, nNumberOfBytesToWrite - done, offset + done)
                            : write(file->fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that makes no progress is treated as a full disk, since retrying it could loop
    // forever. The bytes already written are still reported.
    if (n <= 0) {
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
      winlayer::SetLastErrorFromErrno(n < 0 ? errno : ENOSPC);
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  auto file = FileOfHandle(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high part both halves form one signed 64-bit distance: high -1 and low -16 give -16.
  // The low half goes through uint32_t because sign extension would overwrite the high bits.
  // Without a high part the low half is itself signed.
  LONGLONG distance = lpDistanceToMoveHigh
                          ? static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                                  static_cast<uint32_t>(lDistanceToMove))
                          : static_cast<LONGLONG>(lDistanceToMove);
  LONGLONG position = 0;
  if (!lpDistanceToMoveHigh) {
    // Without a high part the result must fit 32 bits; check before moving.
    off_t current = lseek(file->fd(), 0, SEEK_CUR);
    off_t end = lseek(file->fd(), 0, SEEK_END);
    // Finding the end moved the pointer, so it is put back before Seek, which needs the real
    // position for FILE_CURRENT.
    lseek(file->fd(), current, SEEK_SET);
    LONGLONG base = dwMoveMethod == FILE_CURRENT ? current : dwMoveMethod == FILE_END ? end : 0;
    // The largest result allowed is 0xFFFFFFFE, because 0xFFFFFFFF is INVALID_SET_FILE_POINTER:
    // from 0xFFFFFFF0, a move of 14 passes and one of 15 fails.
    if (base + distance > 0xFFFFFFFELL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
    }
  }
  if (!Seek(file->fd(), distance, dwMoveMethod, &position)) return INVALID_SET_FILE_POINTER;
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
  // With a high part, a valid position may have 0xFFFFFFFF as its low half; the cleared error code
  // tells it from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position & 0xFFFFFFFF);
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod) {
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  LONGLONG position = 0;
  // No range check is needed as in SetFilePointer, since the result is returned in full 64 bits.
  if (!Seek(file->fd(), liDistanceToMove.QuadPart, dwMoveMethod, &position)) return FALSE;
  if (lpNewFilePointer) lpNewFilePointer->QuadPart = position;
  return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // The host gives folders a size of their own, which is hidden here as 0.
  lpFileSize->QuadPart = S_ISDIR(st.st_mode) ? 0 : st.st_size;
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
  // A size such as 0x1FFFFFFFF has the low half 0xFFFFFFFF, equal to INVALID_FILE_SIZE, so callers
  // need the cleared error code to know it is valid.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

DWORD WINAPI GetFileType(HANDLE hFile) {
  // A handle that is no file also leaves ERROR_INVALID_HANDLE behind, set by FileOfHandle.
  if (!FileOfHandle(hFile)) return FILE_TYPE_UNKNOWN;
  return FILE_TYPE_DISK;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (fsync(file->fd()) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  if (!file->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  off_t position = lseek(file->fd(), 0, SEEK_CUR);
  // Extending the file takes room like a write does, so it is claimed before ftruncate; shortening
  // passes without a claim.
  if (position >= 0 && !RoomToEndAt(*file, position)) return FALSE;
  // The tests run in this order so that errno belongs to whichever call failed; a failed lseek
  // skips ftruncate.
  if (position < 0 || ftruncate(file->fd(), position) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime) {
  auto file = FileOfHandle(hFile);
  if (!file) return FALSE;
  struct stat st {};
  if (fstat(file->fd(), &st) != 0) {
    winlayer::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // Each output may be null and is then skipped.
  if (lpCreationTime) *lpCreationTime = winlayer::FileTimeFromTimespec(st.st_mtim);
  if (lpLastAccessTime) *lpLastAccessTime = winlayer::FileTimeFromTimespec(st.st_atim);
  if (lpLastWriteTime) *lpLastWriteTime = winlayer::FileTimeFromTimespec(st.st_mtim);
  return TRUE;
}
