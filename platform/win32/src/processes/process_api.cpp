// Opening, waiting for, ending and reading the exit code of processes.
#include <unistd.h>

#include <cstdio>

#include "processes/exit_code_records.h"
#include "processes/process_object.h"
#include "win32/errors.h"
#include "win32/processes.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

bool IsSelf(HANDLE handle) { return handle == GetCurrentProcess(); }

// The code is recorded first, so that it is there once others see the process end. The host status
// keeps just the low 8 bits: 256 would read as 0, while the record holds the full value. _exit
// does not flush stdio, so that is done by hand.
[[noreturn]] void EndThisProcess(DWORD code) {
  RecordExitCode(SelfProcessKey(), code);
  std::fflush(nullptr);
  _exit(static_cast<int>(code));
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

// A fixed pseudo handle, not an entry made by InsertHandle. The functions below therefore test for
// it before they look a handle up.
HANDLE WINAPI GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

// On failure OpenHostProcess has already set the last error.
HANDLE WINAPI OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
  auto process = OpenHostProcess(static_cast<pid_t>(dwProcessId), dwDesiredAccess);
  return process ? InsertHandle(process) : nullptr;
}

BOOL WINAPI TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  if (IsSelf(hProcess)) EndThisProcess(uExitCode);
  auto process = ReferenceHandleAs<ProcessObject>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A real handle to this process, got through OpenProcess, ends it the same way as the pseudo
  // handle. Without PROCESS_TERMINATE it goes on to Terminate, which refuses with
  // ERROR_ACCESS_DENIED.
  if (process->Key() == SelfProcessKey() && (process->Access() & PROCESS_TERMINATE)) EndThisProcess(uExitCode);
  DWORD error = ERROR_SUCCESS;
  if (!process->Terminate(uExitCode, &error)) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  // The caller is running, so the answer is known without a lookup.
  if (IsSelf(hProcess)) {
    *lpExitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto process = ReferenceHandleAs<ProcessObject>(hProcess);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = process->ExitCode();
  return TRUE;
}

DWORD WINAPI GetProcessId(HANDLE Process) {
  if (IsSelf(Process)) return static_cast<DWORD>(getpid());
  auto process = ReferenceHandleAs<ProcessObject>(Process);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(process->Key().pid);
}

void WINAPI ExitProcess(UINT uExitCode) { EndThisProcess(uExitCode); }
