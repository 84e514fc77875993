// The silent install's free-space rule: 50 MB on the install drive, or else the install
// moves to the fixed drive with the most room.
#include <algorithm>
#include <cwctype>

#include "install/install_mgr.h"

namespace {
const ULONGLONG kRequiredMB = 50;

std::wstring Trimmed(const std::wstring& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), iswspace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), iswspace).base();
  return first < last ? std::wstring(first, last) : std::wstring();
}
}  // namespace

bool COXInstallMgr::CheckInstallSpace() {
  ULONGLONG freeMB = 0;
  if (!GetDiskFreeSpaceMB(Trimmed(GetInstallPath()), freeMB)) return false;
  if (freeMB >= kRequiredMB) return true;

  std::wstring driveRoot;
  if (!FindLargestFixedDrive(driveRoot)) return false;
  m_strInstallPath = driveRoot + L"Corvexa" + L"\\";
  return true;
}

bool COXInstallMgr::GetDiskFreeSpaceMB(const std::wstring& path, ULONGLONG& freeMB) {
  if (path.empty()) return false;
  WCHAR root[MAX_PATH + 1] = {};
  wcsncpy(root, path.c_str(), MAX_PATH);
  PathStripToRootW(root);

  // An empty removable drive must not bring up a system dialog.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  ULARGE_INTEGER callerFree{}, total{}, totalFree{};
  const BOOL ok = GetDiskFreeSpaceExW(root, &callerFree, &total, &totalFree);
  SetErrorMode(previousMode);
  if (!ok) return false;
  freeMB = totalFree.QuadPart >> 20;
  return true;
}

bool COXInstallMgr::FindLargestFixedDrive(std::wstring& driveRoot) {
  WCHAR drives[MAX_PATH] = {};
  if (GetLogicalDriveStringsW(MAX_PATH, drives) == 0) return false;

  std::wstring best;
  ULONGLONG bestMB = 0;
  for (LPCWSTR drive = drives; *drive != L'\0'; drive += wcslen(drive) + 1) {
    if (GetDriveTypeW(drive) != DRIVE_FIXED) continue;
    ULONGLONG freeMB = 0;
    if (!GetDiskFreeSpaceMB(drive, freeMB)) return false;
    if (freeMB >= bestMB) {  // on a tie the later drive wins
      bestMB = freeMB;
      best = drive;
    }
  }
  if (bestMB < kRequiredMB) return false;
  driveRoot = best;
  return true;
}
