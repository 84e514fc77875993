// CMainFrame: starting the install on its worker thread, and its end: the success page
// with the finish timer that starts the installed client, or the failure page.
#include <cstdint>

#include "app/install_folder.h"
#include "app/lang_message.h"
#include "app/launch_as_user.h"
#include "app/main_frame.h"
#include "install/product.h"
#include "support/log.h"

bool CMainFrame::StartInstall() {
  m_strInstallPath = DeriveInstallPath(m_pEditUIPath->GetText(), m_strInstallPath);
  WriteLog(3, L"Begin install thread installpath=%s", m_strInstallPath.c_str());
  if (!CheckInstallPath(GetHWND(), m_strInstallPath)) return false;

  m_installMgr.SetInstallNotify(this);
  m_installMgr.SetInstallPath(m_strInstallPath);
  m_pBtnUIClose->SetEnabled(false);
  // The wizard never waits for the thread; its handle is not needed.
  const uintptr_t thread = _beginthreadex(nullptr, 0, &CMainFrame::InstallThreadProc, this, 0, nullptr);
  if (thread == 0) return false;
  CloseHandle(reinterpret_cast<HANDLE>(thread));
  return true;
}

unsigned __stdcall CMainFrame::InstallThreadProc(void* param) {
  if (auto* frame = static_cast<CMainFrame*>(param)) frame->m_installMgr.RunInstall();
  return 0;
}

void CMainFrame::OnInstallBegin() {}

// Controls belong to the window's thread: the page change waits there behind the
// progress messages already posted.
void CMainFrame::OnInstallEnd(bool success) {
  PostMessageW(GetHWND(), WM_INSTALL_END, success ? 1 : 0, 0);
}

void CMainFrame::ShowInstallEnd(bool success) {
  if (!success) {
    ShowInstallFailed(LangText(L"#TEXT_TIP_INSTALL_FAILED"));
    return;
  }
  m_pHLayInstallInitUI->SetVisible(false);
  m_pHorizontalLayoutUIProgress->SetVisible(false);
  m_pHLayInstallSucc->SetVisible(true);
  m_pVerticalLayoutUIRoot->NeedUpdate();
  m_pBtnUIClose->SetEnabled(true);
  if (m_nFinishTimer == 0) m_nFinishTimer = SetTimer(GetHWND(), kFinishTimerId, kFinishDelayMs, nullptr);
}

void CMainFrame::ShowInstallFailed(const std::wstring& reason) {
  m_pHorizontalLayoutUIBottom->SetVisible(false);
  m_pFailedInfo->SetText(reason.c_str());
  m_pHLayInstallFailed->SetVisible(true);
  m_pHLayInstallInitUI->SetVisible(false);
  m_pHorizontalLayoutUIProgress->SetVisible(false);
  m_pBtnUIClose->SetEnabled(true);
}

void CMainFrame::OnFinishTimer() {
  KillTimer(GetHWND(), m_nFinishTimer);
  m_nFinishTimer = 0;
  LaunchInstalledClient();
  ShowWindow(false, true);
  PostQuitMessage(0);
}

void CMainFrame::LaunchInstalledClient() {
  const std::wstring launcher = m_installMgr.GetInstallPath() + kLaunchExe;
  if (!PathFileExistsW(launcher.c_str())) return;
  WriteLog(3, L"%s %s", launcher.c_str(), LaunchRouteText(StartAsSignedInUser(launcher)));
}
