// Logon sessions: a process's session is the WINLAYER_SESSION_ID it was started with
// (its environment at start, read from /proc/<pid>/environ), 1 when it has none.
#pragma once

#include <sys/types.h>

#include "win32/types.h"

namespace winlayer {

// ERROR_SUCCESS with the id, ERROR_INVALID_PARAMETER for a process that does not exist,
// ERROR_ACCESS_DENIED when its environment cannot be read.
DWORD SessionOfProcess(pid_t pid, DWORD* session);

}  // namespace winlayer
