// Ending every running copy of an executable.
#include "support/process_helpers.h"

#include "support/scoped_handle.h"

namespace {

constexpr DWORD kTerminateWaitMs = 10000;

void EndProcess(DWORD processId) {
  // Both rights are needed: PROCESS_TERMINATE to end it, SYNCHRONIZE for the wait below. A process
  // that cannot be opened is skipped.
  ScopedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  if (!process.IsValid()) return;
  TerminateProcess(process.Get(), 0);
  // TerminateProcess only starts the ending, hence the wait.
  WaitForSingleObject(process.Get(), kTerminateWaitMs);
}

}  // namespace

bool KillProcessByName(LPCWSTR exeName) {
  ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot.IsValid()) return false;
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless dwSize is set first.
  entry.dwSize = sizeof(entry);
  if (!Process32FirstW(snapshot.Get(), &entry)) return false;
  do {
    if (_wcsicmp(entry.szExeFile, exeName) == 0) EndProcess(entry.th32ProcessID);
  } while (Process32NextW(snapshot.Get(), &entry));
  return true;
}
