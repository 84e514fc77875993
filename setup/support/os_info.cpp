// Operating-system facts, read once at start-up or looked up on demand.
#include "support/os_info.h"

#include "support/registry_helpers.h"

namespace {

using GetNativeSystemInfoProc = void(WINAPI*)(LPSYSTEM_INFO);

// GetVersionExW reads the size field to learn which record it is given, so it must be set before
// the call.
OSVERSIONINFOEXW EmptyVersionRecord() {
  OSVERSIONINFOEXW record = {};
  record.dwOSVersionInfoSize = sizeof(record);
  return record;
}

// Filled by InitSystemHelpers; only read afterwards.
OSVERSIONINFOEXW g_osVersion = EmptyVersionRecord();
// Set on the first successful lookup; racing threads store the same value.
GetNativeSystemInfoProc g_getNativeSystemInfo = nullptr;

}  // namespace

// Until this has filled the record the major version is 0, and IsVistaOrLater answers false.
bool InitSystemHelpers(HINSTANCE instance) {
  return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&g_osVersion)) != FALSE;
}

bool ReleaseSystemHelpers() { return false; }

bool IsVistaOrLater() { return g_osVersion.dwMajorVersion >= 6; }

bool Is64BitWindows() {
  // A failed lookup leaves the pointer null, so the next call tries again.
  if (g_getNativeSystemInfo == nullptr) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel != nullptr)
      g_getNativeSystemInfo = reinterpret_cast<GetNativeSystemInfoProc>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "GetNativeSystemInfo")));
  }
  // In a 32-bit process on 64-bit Windows, GetSystemInfo describes the emulated 32-bit processor;
  // the native call reports the real one, so it is preferred.
  SYSTEM_INFO info = {};
  if (g_getNativeSystemInfo != nullptr)
    g_getNativeSystemInfo(&info);
  else
    GetSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

UINT UsableProcessorCount() {
  SYSTEM_INFO info = {};
  GetSystemInfo(&info);
  UINT count = 0;
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    // Each step clears the lowest set bit, so the loop runs once per allowed processor: 1011
    // becomes 1010, 1000, then 0, giving 3.
    for (; process != 0; process &= process - 1) ++count;
  } else {
    count = info.dwNumberOfProcessors;
  }
  if (count > info.dwNumberOfProcessors) count = info.dwNumberOfProcessors;
  // An empty mask still yields 1, so callers can divide by the result or size a pool with it.
  return count > 0 ? count : 1;
}

bool IsUacEnabled() {
  return RegistryReadDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                           L"EnableLUA", 1) == 1;
}
