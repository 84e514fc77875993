// CreateProcessW: a host executable found through its Windows path, started as a child.
#include "processes/primary_thread.h"
#include "processes/process_object.h"
#include "processes/start_program.h"
#include "win32/errors.h"
#include "win32/processes.h"

using namespace winlayer;

// The process and thread handles share one ChildRecord, so both report the same end and the same
// exit code.
BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                           LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment,
                           LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW, LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpProcessInformation || (!lpApplicationName && !lpCommandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD error = ERROR_SUCCESS;
  auto started =
      StartProgram(lpApplicationName, lpCommandLine, lpCurrentDirectory, lpEnvironment, dwCreationFlags, &error);
  if (!started) {
    SetLastError(error);
    return FALSE;
  }
  const ProcessKey& key = started->child->Key();
  // The -1 means no pidfd: the object asks the child record whether the process has ended, and a
  // kill goes through the plain pid.
  lpProcessInformation->hProcess =
      InsertHandle(std::make_shared<ProcessObject>(key, -1, PROCESS_ALL_ACCESS, started->child));
  // The thread object takes over the start gate. If it is destroyed before ResumeThread was
  // called, the gate closes and a held child exits with code 1 without running the program.
  lpProcessInformation->hThread = InsertHandle(std::make_shared<PrimaryThreadObject>(started->child, started->gate));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(key.pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(key.pid);  // the host's main thread id
  return TRUE;
}
