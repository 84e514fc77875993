// Opening a program of an emulated drive, for ShellExecuteW/ShellExecuteExW and the desktop
// shell's ShellExecute.
#pragma once

#include <memory>

#include "processes/child_record.h"
#include "win32/errors.h"

namespace winlayer {

struct Outcome {
  INT_PTR code = 42;  // ShellExecuteW's result: above 32 when started, else an SE_ERR_ code
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<ChildRecord> child;
};

// "open" (or no verb, or "runas") on an .exe or .com file; `environment` as CreateProcessW's
// (an ANSI block, or null for this process's).
Outcome ShellOpen(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, const void* environment);

}  // namespace winlayer
