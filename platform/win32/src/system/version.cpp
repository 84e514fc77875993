// GetVersionExW, VerifyVersionInfoW and VerSetConditionMask from the machine's version.
#include <cstring>
#include <tuple>

#include "core/machine.h"
#include "win32/errors.h"
#include "win32/system.h"

namespace {

// Two sizes are accepted for each form: the Windows constant and the size of the structure as
// compiled here.
bool IsBasicSize(DWORD size) { return size == OSVERSIONINFOW_WINDOWS_SIZE || size == sizeof(OSVERSIONINFOW); }
bool IsExSize(DWORD size) { return size == OSVERSIONINFOEXW_WINDOWS_SIZE || size == sizeof(OSVERSIONINFOEXW); }

// Each type bit owns a 3-bit field in the mask, placed by the bit's position. VER_MAJORVERSION is
// 2, so the index is 1 and its condition sits in bits 3 to 5. The type must be a single bit.
BYTE Condition(ULONGLONG mask, DWORD type) {
  int index = 0;
  while (type > 1) {
    type >>= 1;
    ++index;
  }
  return static_cast<BYTE>((mask >> (index * 3)) & 7);
}

template <class T>
bool Compare(const T& actual, const T& wanted, BYTE condition) {
  switch (condition) {
    case VER_EQUAL: return actual == wanted;
    case VER_GREATER: return actual > wanted;
    case VER_GREATER_EQUAL: return actual >= wanted;
    case VER_LESS: return actual < wanted;
    case VER_LESS_EQUAL: return actual <= wanted;
    // A condition left at 0 in the mask lands here, so a part checked without a condition fails.
    default: return false;
  }
}

}  // namespace

// The caller must set dwOSVersionInfoSize first: it selects the basic or extended form and so
// limits how much is written.
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info || !(IsBasicSize(info->dwOSVersionInfoSize) || IsExSize(info->dwOSVersionInfoSize))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const auto& m = winlayer::CurrentMachine();
  info->dwMajorVersion = m.major;
  info->dwMinorVersion = m.minor;
  info->dwBuildNumber = m.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  // The fields below exist only in the extended structure; writing them for the basic size would
  // run past the caller's memory.
  if (IsExSize(info->dwOSVersionInfoSize)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

// Fields are combined with OR, so set each type once, starting from 0. VER_MAJORVERSION with
// VER_GREATER_EQUAL (3) gives 3 << 3 = 24.
ULONGLONG WINAPI VerSetConditionMask(ULONGLONG mask, DWORD typeMask, BYTE condition) {
  for (int index = 0; index < 8; ++index)
    if (typeMask & (1u << index)) mask |= static_cast<ULONGLONG>(condition & 7) << (index * 3);
  return mask;
}

BOOL WINAPI VerifyVersionInfoW(LPOSVERSIONINFOEXW wanted, DWORD typeMask, ULONGLONG conditions) {
  if (!wanted || !typeMask || !conditions) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  OSVERSIONINFOEXW actual{};
  // GetVersionExW reads this size, and the service pack and product type are filled in only for
  // the extended one.
  actual.dwOSVersionInfoSize = sizeof(actual);
  GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&actual));
  bool ok = true;
  // Major, minor and service-pack numbers compare as one version, under the condition of
  // the most significant part asked for.
  DWORD versionParts = typeMask & (VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR | VER_SERVICEPACKMINOR);
  if (versionParts) {
    DWORD lead = (versionParts & VER_MAJORVERSION) ? VER_MAJORVERSION
                 : (versionParts & VER_MINORVERSION) ? VER_MINORVERSION
                 : (versionParts & VER_SERVICEPACKMAJOR) ? VER_SERVICEPACKMAJOR : VER_SERVICEPACKMINOR;
    // A part not asked for becomes 0 on both sides, so it cannot affect the comparison.
    auto part = [&](DWORD type, DWORD value) { return (versionParts & type) ? value : 0u; };
    // Tuples compare from left to right. Version 10.0 against a wanted 6.1 passes
    // VER_GREATER_EQUAL because 10 > 6 decides before the minor numbers are reached.
    auto have = std::make_tuple(part(VER_MAJORVERSION, actual.dwMajorVersion), part(VER_MINORVERSION, actual.dwMinorVersion),
                                part(VER_SERVICEPACKMAJOR, actual.wServicePackMajor),
                                part(VER_SERVICEPACKMINOR, actual.wServicePackMinor));
    auto want = std::make_tuple(part(VER_MAJORVERSION, wanted->dwMajorVersion), part(VER_MINORVERSION, wanted->dwMinorVersion),
                                part(VER_SERVICEPACKMAJOR, wanted->wServicePackMajor),
                                part(VER_SERVICEPACKMINOR, wanted->wServicePackMinor));
    ok = Compare(have, want, Condition(conditions, lead));
  }
  // From here each value is compared alone under its own condition, and the first failure stops
  // the rest.
  if (ok && (typeMask & VER_BUILDNUMBER))
    ok = Compare(actual.dwBuildNumber, wanted->dwBuildNumber, Condition(conditions, VER_BUILDNUMBER));
  if (ok && (typeMask & VER_PLATFORMID))
    ok = Compare(actual.dwPlatformId, wanted->dwPlatformId, Condition(conditions, VER_PLATFORMID));
  if (ok && (typeMask & VER_PRODUCT_TYPE))
    ok = Compare(actual.wProductType, wanted->wProductType, Condition(conditions, VER_PRODUCT_TYPE));
  // Lets the caller tell a version that does not match from the invalid arguments refused above.
  if (!ok) SetLastError(ERROR_OLD_WIN_VERSION);
  return ok;
}
