// GetNativeSystemInfo (the machine) and GetSystemInfo (what a 32-bit program sees).
#include <unistd.h>

#include <cstring>

#include "core/machine.h"
#include "win32/system.h"

namespace {

// The x64 values appear only if the machine is x64 and the native view is asked for; otherwise the
// 32-bit values are used.
void Fill(LPSYSTEM_INFO info, bool native) {
  std::memset(info, 0, sizeof(*info));
  bool x64 = winlayer::CurrentMachine().x64 && native;
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 on failure, which becomes one processor.
  if (processors < 1) processors = 1;
  // Caps the count before the mask is built, so the mask and dwNumberOfProcessors agree.
  if (processors > 32) processors = 32;
  info->wProcessorArchitecture = x64 ? PROCESSOR_ARCHITECTURE_AMD64 : PROCESSOR_ARCHITECTURE_INTEL;
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(x64 ? 0x7FFFFFFEFFFFULL : 0x7FFEFFFFULL);
  // Sets one low bit per processor: 4 processors give 16 - 1 = 0xF.
  info->dwActiveProcessorMask = (DWORD_PTR(1) << processors) - 1;
  info->dwNumberOfProcessors = static_cast<DWORD>(processors);
  info->dwProcessorType = x64 ? PROCESSOR_AMD_X8664 : PROCESSOR_INTEL_PENTIUM;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
}

}  // namespace

void WINAPI GetNativeSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (lpSystemInfo) Fill(lpSystemInfo, true);
}

void WINAPI GetSystemInfo(LPSYSTEM_INFO lpSystemInfo) {
  if (lpSystemInfo) Fill(lpSystemInfo, false);
}
