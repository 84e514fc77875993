// The exported, C-named kernel32 functions of libkernel32.so.
#include "processes/session.h"
#include "win32/types.h"

#define KERNEL32_EXPORT extern "C" __attribute__((visibility("default")))

KERNEL32_EXPORT BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId) {
  if (!pSessionId) return FALSE;
  // The lookup fills a local first, so the caller's variable keeps its old value when
  // SessionOfProcess reports failure with a nonzero result.
  DWORD session = 0;
  if (winlayer::SessionOfProcess(static_cast<pid_t>(dwProcessId), &session) != 0) return FALSE;
  *pSessionId = session;
  return TRUE;
}
