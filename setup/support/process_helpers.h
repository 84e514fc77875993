// Ending processes.
#pragma once

#include "win32/api.h"

// Terminates (exit code 0) every process whose executable file name equals exeName,
// ignoring letter case and folder, waiting up to 10 s for each. False only when the
// process list cannot be read; true also when nothing matched.
bool KillProcessByName(LPCWSTR exeName);
