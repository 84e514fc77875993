// Drives of the machine's drive table: free space (the drive's size less what its files take,
// or the table's free= override, or the host's figure), the drive list, drive types and the
// process error mode.
#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cwctype>
#include <string>

#include "core/machine.h"
#include "core/paths.h"
#include "files/drive_room.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "win32/errors.h"
#include "win32/files.h"

namespace {

std::atomic<UINT> g_errorMode{0};

// All in bytes. From the host, available leaves out blocks reserved for privileged users, while
// free includes them.
struct Space {
  uint64_t available, total, free;
};

// The drive named by a path on it; null (with ERROR_PATH_NOT_FOUND) when it has none.
const winlayer::Drive* DriveOf(LPCWSTR path) {
  // A null path stands for "\", the root of the current drive.
  auto parsed = winlayer::ParseWindowsPath(path ? path : L"\\");
  const winlayer::Drive* drive = parsed ? winlayer::CurrentMachine().FindDrive(parsed->drive) : nullptr;
  if (!drive) SetLastError(ERROR_PATH_NOT_FOUND);
  return drive;
}

// Starts from the host's figures and then lets the drive table override them. The result is filled
// in only on success; on failure the last error is set.
bool QuerySpace(LPCWSTR directory, Space* space) {
  const winlayer::Drive* drive = DriveOf(directory);
  if (!drive) return false;
  auto path = winlayer::ResolveArgument(directory ? directory : L"\\");
  if (!path) return false;
  struct statvfs vfs {};
  if (statvfs(path->host.c_str(), &vfs) != 0) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winlayer::Win32ErrorFromErrno(errno));
    return false;
  }
  // statvfs counts blocks in f_frsize units; f_bsize serves when that is zero.
  uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  space->total = vfs.f_blocks * unit;
  space->free = vfs.f_bfree * unit;
  space->available = vfs.f_bavail * unit;
  // A configured size takes precedence over free=. With size 1000 and 300 used, total is 1000 and
  // both free figures are 700.
  if (drive->size) {
    const winlayer::DriveRoom room = winlayer::CountRoom(*drive);
    space->total = room.size;
    space->free = space->available = room.size - room.used;
  } else if (drive->free) {
    space->free = space->available = *drive->free;
    // Keeps the total from falling below the free space: a host total of 100 with free=200 reports
    // a total of 200.
    space->total = std::max(space->total, *drive->free);
  }
  return true;
}

std::vector<wchar_t> SortedLetters() {
  std::vector<wchar_t> letters;
  for (const auto& drive : winlayer::CurrentMachine().drives) letters.push_back(drive.letter);
  // unique drops only neighbouring duplicates, so sorting must come first: D, C, D becomes C, D.
  std::sort(letters.begin(), letters.end());
  letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
  return letters;
}

}  // namespace

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
  Space space{};
  if (!QuerySpace(lpDirectoryName, &space)) return FALSE;
  if (lpFreeBytesAvailableToCaller) lpFreeBytesAvailableToCaller->QuadPart = space.available;
  if (lpTotalNumberOfBytes) lpTotalNumberOfBytes->QuadPart = space.total;
  if (lpTotalNumberOfFreeBytes) lpTotalNumberOfFreeBytes->QuadPart = space.free;
  return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceW(LPCWSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                              LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
  Space space{};
  if (!QuerySpace(lpRootPathName, &space)) return FALSE;
  // A fixed geometry, whatever the host uses: 512 * 8 gives clusters of 4096 bytes. Space left
  // over below a whole cluster is rounded away.
  constexpr uint64_t kSector = 512, kSectorsPerCluster = 8, kCluster = kSector * kSectorsPerCluster;
  if (lpSectorsPerCluster) *lpSectorsPerCluster = kSectorsPerCluster;
  if (lpBytesPerSector) *lpBytesPerSector = kSector;
  // Counts are capped at the DWORD maximum so that they do not wrap: 16 TiB is 2^32 clusters,
  // which would otherwise be reported as 0.
  if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = static_cast<DWORD>(std::min<uint64_t>(space.free / kCluster, 0xFFFFFFFF));
  if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = static_cast<DWORD>(std::min<uint64_t>(space.total / kCluster, 0xFFFFFFFF));
  return TRUE;
}

// Each drive takes four characters, its zero included. For C and D the list has 8 and needs 9 with
// the closing zero: a buffer of 8 is left untouched and 9 is returned, while a buffer of 9 is
// filled and 8 is returned.
DWORD WINAPI GetLogicalDriveStringsW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::wstring list;
  for (wchar_t letter : SortedLetters()) {
    list += letter;
    list += L":\\";
    list += L'\0';
  }
  DWORD needed = static_cast<DWORD>(list.size()) + 1;  // with the closing zero
  if (!lpBuffer || nBufferLength < needed) return needed;
  std::copy(list.begin(), list.end(), lpBuffer);
  lpBuffer[list.size()] = 0;
  return static_cast<DWORD>(list.size());
}

DWORD WINAPI GetLogicalDrives() {
  DWORD mask = 0;
  // Bit 0 is drive A, so C and D give 4 | 8 = 12.
  for (wchar_t letter : SortedLetters()) mask |= 1u << (letter - L'A');
  return mask;
}

UINT WINAPI GetDriveTypeW(LPCWSTR lpRootPathName) {
  std::wstring root = lpRootPathName ? lpRootPathName : L"";
  // A null or empty root means the current drive, whose letter comes from parsing "\".
  if (root.empty()) {
    auto cwd = winlayer::ParseWindowsPath(L"\\");
    if (!cwd) return DRIVE_NO_ROOT_DIR;
    root = std::wstring(1, cwd->drive) + L":\\";
  }
  // Accepts "C:", "C:\" and "C:/"; a longer path such as "C:\a" is not a root. The size test comes
  // first so that the indexing stays in range.
  bool isRoot = root.size() >= 2 && root[1] == L':' && (root.size() == 2 || (root.size() == 3 && (root[2] == L'\\' || root[2] == L'/')));
  if (!isRoot) return DRIVE_NO_ROOT_DIR;
  // Upper-casing makes "c:" and "C:" look up the same drive.
  const winlayer::Drive* drive = winlayer::CurrentMachine().FindDrive(static_cast<wchar_t>(std::towupper(root[0])));
  return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

// exchange stores the new mode and returns the previous one in a single step, so concurrent
// callers do not lose a value between a read and a write.
UINT WINAPI SetErrorMode(UINT uMode) { return g_errorMode.exchange(uMode); }
UINT WINAPI GetErrorMode() { return g_errorMode.load(); }
