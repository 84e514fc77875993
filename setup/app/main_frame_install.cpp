// CMainFrame: starting the install on its worker thread, and its end: the success page
// with the finish timer that starts the installed client, or the failure page.
#include <cerrno>
#include <cstdint>

#include "app/install_folder.h"
#include "app/lang_message.h"
#include "app/launch_as_user.h"
#include "app/main_frame.h"
#include "install/product.h"
#include "support/log.h"

CMainFrame::StartResult CMainFrame::StartInstall() {
  m_strInstallPath = DeriveInstallPath(m_pEditUIPath->GetText(), m_strInstallPath);
  WriteLog(3, L"Begin install thread installpath=%s", m_strInstallPath.c_str());
  if (!CheckInstallPath(GetHWND(), m_strInstallPath)) return StartResult::Refused;

  m_installMgr.SetInstallNotify(this);
  m_installMgr.SetInstallPath(m_strInstallPath);
  m_pBtnUIClose->SetEnabled(false);
  const uintptr_t thread = _beginthreadex(nullptr, 0, &CMainFrame::InstallThreadProc, this, 0, nullptr);
  if (thread == 0) {
    WriteLog(3, L"The install thread could not start, errno %d", errno);
    return StartResult::NoThread;
  }
  m_installThread.Reset(reinterpret_cast<HANDLE>(thread));
  // The end message is the usual way to learn of the end; the watch covers a lost one.
  if (SetTimer(GetHWND(), kInstallWatchTimerId, kInstallWatchMs, nullptr) == 0)
    WriteLog(3, L"The install watch timer could not be set, error %u", GetLastError());
  return StartResult::Started;
}

unsigned __stdcall CMainFrame::InstallThreadProc(void* param) {
  if (auto* frame = static_cast<CMainFrame*>(param)) frame->m_installMgr.RunInstall();
  return 0;
}

void CMainFrame::OnInstallBegin() {}

// Controls belong to the window's thread: the page change waits there behind the
// progress messages already posted. This is the thread's last use of the window.
void CMainFrame::OnInstallEnd(bool success) {
  m_installSucceeded = success;
  if (!PostMessageW(GetHWND(), WM_INSTALL_END, success ? 1 : 0, 0))
    WriteLog(3, L"Posting the install's end failed, error %u: the watch timer shows it", GetLastError());
}

bool CMainFrame::IsInstalling() const {
  return m_installThread.IsValid();
}

void CMainFrame::OnInstallWatchTimer() {
  if (!IsInstalling() || WaitForSingleObject(m_installThread.Get(), 0) != WAIT_OBJECT_0) return;
  WriteLog(3, L"The install thread ended without its end message");
  OnInstallThreadEnded(m_installSucceeded);
}

void CMainFrame::OnInstallThreadEnded(bool success) {
  if (!IsInstalling()) return;  // the watch timer already showed the end
  KillTimer(GetHWND(), kInstallWatchTimerId);
  // OnInstallEnd was the thread's last call: it is returning now.
  WaitForSingleObject(m_installThread.Get(), INFINITE);
  m_installThread.Reset();
  ShowInstallEnd(success);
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
  if (m_nFinishTimer != 0) return;
  m_nFinishTimer = SetTimer(GetHWND(), kFinishTimerId, kFinishDelayMs, nullptr);
  if (m_nFinishTimer == 0) {
    WriteLog(3, L"The finish timer could not be set, error %u: the wizard ends now", GetLastError());
    FinishWizard();
  }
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
  FinishWizard();
}

void CMainFrame::FinishWizard() {
  LaunchInstalledClient();
  ShowWindow(false, true);
  PostQuitMessage(0);
}

void CMainFrame::LaunchInstalledClient() {
  const std::wstring launcher = m_installMgr.GetInstallPath() + kLaunchExe;
  if (!PathFileExistsW(launcher.c_str())) return;
  WriteLog(3, L"%s %s", launcher.c_str(), LaunchRouteText(StartAsSignedInUser(launcher)));
}
