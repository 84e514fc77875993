// The silent install ("/Silentinstall"), run on the main thread for the client's update
// program: no window, no progress; the result goes to the update program's window.
// Unlike the wizard it ends no process and extracts over the existing install, and it
// removes old entries only once the extraction succeeded. The extraction is all or nothing:
// a failed one leaves the install folder as it was.
#include "install/install_mgr.h"

void COXInstallMgr::SilentInstall() {
  FinishInterruptedUpdate();
  if (!CheckInstallSpace()) {
    NotifyUpdateWindow(false);
    return;
  }
  if (!m_strInstallPath.empty() && m_strInstallPath.back() != L'\\') m_strInstallPath += L'\\';

  if (!ExtractPayload(false, true)) {
    NotifyUpdateWindow(false);
    return;
  }
  RemoveOldRegistryKeys();
  RemoveOldShortcuts();
  RemovePreviousInstall();
  ShiftUpdateFlags();
  AuthorizeFirewall();
  WriteUninstallInfo();
  CreateShortcuts();
  NotifyUpdateWindow(true);
}
