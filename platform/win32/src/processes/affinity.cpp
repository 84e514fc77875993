// GetProcessAffinityMask over the host's CPU affinity.
#include <sched.h>
#include <unistd.h>

#include "win32/errors.h"
#include "win32/processes.h"
#include "win32/system.h"

BOOL WINAPI GetProcessAffinityMask(HANDLE hProcess, PDWORD_PTR lpProcessAffinityMask,
                                   PDWORD_PTR lpSystemAffinityMask) {
  if (!lpProcessAffinityMask || !lpSystemAffinityMask ||
      (hProcess != GetCurrentProcess() && GetProcessId(hProcess) != static_cast<DWORD>(getpid()))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) CPU_ZERO(&allowed);
  DWORD_PTR mask = 0;
  for (DWORD cpu = 0; cpu < info.dwNumberOfProcessors; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) mask |= DWORD_PTR(1) << cpu;
  }
  // A host that numbers its processors with gaps may allow none below the count; the
  // process still runs somewhere.
  *lpProcessAffinityMask = mask != 0 ? mask : 1;
  *lpSystemAffinityMask = info.dwActiveProcessorMask;
  return TRUE;
}
