// The running client: detection by executable name, and termination of all its programs.
#include <cwctype>
#include <string>

#include "install/install_mgr.h"
#include "install/product.h"
#include "support/process_helpers.h"
#include "support/scoped_handle.h"

namespace {
std::wstring Lowered(LPCWSTR text) {
  std::wstring lowered = text;
  for (wchar_t& c : lowered) c = static_cast<wchar_t>(towlower(c));
  return lowered;
}
}  // namespace

bool COXInstallMgr::IsProcessRunning(LPCWSTR exeName) {
  ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!snapshot.IsValid() || !Process32FirstW(snapshot.Get(), &entry)) return false;

  // The first entry is the system's idle process and is not compared.
  const std::wstring wanted = Lowered(exeName);
  while (Process32NextW(snapshot.Get(), &entry)) {
    if (Lowered(entry.szExeFile) == wanted) return true;
  }
  return false;
}

// The client is not asked to close: its programs are ended at once.
void COXInstallMgr::KillClientProcesses() {
  KillProcessByName(kLaunchExe);
  KillProcessByName(kClientExe);
  KillProcessByName(kPluginExe);
  KillProcessByName(kBrowserPageExe);
}
