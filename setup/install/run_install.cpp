// The wizard's install sequence, run on the wizard's install thread. Each step posts its
// progress value and logs its step id; only the extraction can stop the sequence.
#include "install/firewall_install.h"
#include "install/install_mgr.h"
#include "support/log.h"

void COXInstallMgr::RunInstall() {
  InstallStep(0, 2);
  if (m_pNotify != nullptr) m_pNotify->OnInstallBegin();

  InstallStep(1, 5);
  KillClientProcesses();

  InstallStep(2, 8);
  FinishInterruptedUpdate();
  RemoveInstallFolder();
  RemoveOldRegistryKeys();
  DeleteDesktopShortcut(L"Corvexa.lnk");
  DeleteDesktopShortcut(L"科维萨.lnk");
  DeleteStartMenuFolder();
  DeleteUserData();
  DeleteHtmlCache();

  InstallStep(3, 10);
  if (!ExtractPayload(true)) {
    if (m_pNotify != nullptr) m_pNotify->OnInstallEnd(false);
    return;
  }

  InstallStep(4, 92);
  AuthorizeFirewall();

  InstallStep(5, 95);
  WriteUninstallInfo();

  InstallStep(6, 96);
  WriteUpdateFlags();

  InstallStep(7, 98);
  CreateShortcuts();
  RegisterUrlProtocol();

  InstallStep(8, 100);
  if (m_pNotify != nullptr) m_pNotify->OnInstallEnd(true);
}

void COXInstallMgr::AuthorizeFirewall() {
  CFirewallInstall firewall;
  firewall.AuthorizeClient(m_strInstallPath);
}
