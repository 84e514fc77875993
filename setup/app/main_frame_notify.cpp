// CMainFrame: what each click does, the agreement page and the path panel's folder dialog.
#include <string>

#include "app/folder_dialog.h"
#include "app/lang_message.h"
#include "app/license.h"
#include "app/main_frame.h"
#include "app/version_compare.h"

void CMainFrame::Notify(TNotifyUI& msg) {
  if (msg.type != L"click") return;
  const std::pair<CControlUI*, void (CMainFrame::*)()> handlers[] = {
      {m_pBtnUIClose, &CMainFrame::OnClose},
      {m_pOptReadProtocol, &CMainFrame::OnReadProtocolClick},
      {m_pOptCustomInstall, &CMainFrame::OnCustomInstallClick},
      {m_pBtnUISelectPath, &CMainFrame::SelectInstallPath},
      {m_pBtnFailedRetry, &CMainFrame::OnRetryClick},
      {m_pBtnProtocol, &CMainFrame::OnProtocolClick},
      {m_pBtnVOKInfoContinue, &CMainFrame::OnNoticeContinueClick},
      {m_pBtnVOKInfoCancel, &CMainFrame::OnClose},
      {m_pBtnStartInstall, &CMainFrame::OnStartInstallClick},
      {m_pBtnReadProtocolContinue, &CMainFrame::OnProtocolContinueClick},
  };
  for (const auto& [control, handler] : handlers) {
    if (control != nullptr && msg.sender == control) {
      (this->*handler)();
      return;
    }
  }
}

void CMainFrame::OnClose() {
  ShowWindow(false, true);
  PostQuitMessage(0);
}

// The button is enabled exactly when this click ticks the box.
void CMainFrame::OnReadProtocolClick() {
  m_pBtnStartInstall->SetEnabled(!m_pOptReadProtocol->IsSelected());
}

void CMainFrame::OnCustomInstallClick() {
  if (!m_pOptCustomInstall->IsSelected()) {
    ChangeHeight(kPathPanelHeight, HWND_TOP);
    m_bPathPanelShown = true;
    m_pHorizontalLayoutUIChoosePath->SetVisible(true);
    m_pHLayWindowBG->SetBkImage(L"bg_install_big.png");
  } else {
    m_pHorizontalLayoutUIChoosePath->SetVisible(false);
    ChangeHeight(-kPathPanelHeight, HWND_TOP);
    m_pHLayWindowBG->SetBkImage(L"bg_install.png");
    m_bPathPanelShown = false;
  }
}

void CMainFrame::OnRetryClick() {
  m_pHLayInstallFailed->SetVisible(false);
  m_pBtnStartInstall->SetVisible(true);
  m_pHLayInstallInitUI->SetVisible(true);
  m_pHorizontalLayoutUIBottom->SetVisible(true);
  m_pOptCustomInstall->Selected(false, true);
}

void CMainFrame::OnProtocolClick() {
  // The agreement closes the path panel the way unticking it would, so a later untick
  // cannot shrink the window a second time.
  if (m_bPathPanelShown) {
    ChangeHeight(-kPathPanelHeight, HWND_TOP);
    m_bPathPanelShown = false;
    m_pOptCustomInstall->Selected(false, true);
    m_pHLayWindowBG->SetBkImage(L"bg_install.png");
  }
  m_pHLayInstallInitUI->SetVisible(false);
  m_pHorizontalLayoutUIChoosePath->SetVisible(false);
  m_pHorizontalLayoutUIBottom->SetVisible(false);
  m_pHorizontalLayoutProtocol->SetVisible(true);
  LoadLicenseText();
  m_pBtnUIClose->SetVisible(false);
  m_pEditProtocol->SetVisible(true);
}

// Both notices continue to the start page; a running client is ended first.
void CMainFrame::OnNoticeContinueClick() {
  m_pHorizontalLayoutUIBottom->SetVisible(true);
  m_pBtnStartInstall->SetVisible(true);
  m_pHorizontalLayoutVOKRunning->SetVisible(false);
  m_pHLVOKInfoButtons->SetVisible(false);
  m_pHorizontalLayoutVOKHigherVersion->SetVisible(false);
  m_installMgr.KillClientProcesses();
}

void CMainFrame::OnStartInstallClick() {
  m_pHorizontalLayoutProtocol->SetVisible(false);
  if (IsOSVersionTooLow()) {
    ShowInstallFailed(LangText(L"#TEXT_TIP_VERSION_TOOLOW"));
    m_pBtnFailedRetry->SetVisible(false);  // no retry on a system that old
    return;
  }
  const StartResult started = StartInstall();
  if (started == StartResult::Refused) return;  // the folder check has told the user why
  m_pHLayInstallInitUI->SetVisible(true);
  m_pBtnStartInstall->SetVisible(false);
  m_pHorizontalLayoutUIBottom->SetVisible(false);
  if (m_pHorizontalLayoutUIChoosePath->IsVisible()) {
    m_pHorizontalLayoutUIChoosePath->SetVisible(false);
    ChangeHeight(-kPathPanelHeight, HWND_TOPMOST);
    m_bPathPanelShown = false;
  }
  m_pHorizontalLayoutUIProgress->SetVisible(true);
  // Without its thread the install never began: the failure page, with Close and Retry.
  if (started == StartResult::NoThread) ShowInstallFailed(LangText(L"#TEXT_TIP_INSTALL_FAILED"));
}

void CMainFrame::OnProtocolContinueClick() {
  m_pHLayInstallInitUI->SetVisible(true);
  m_pHorizontalLayoutUIBottom->SetVisible(true);
  m_pEditProtocol->SetVisible(false);
  m_pBtnUIClose->SetVisible(true);
  m_pOptReadProtocol->Selected(true, true);
  m_pHorizontalLayoutProtocol->SetVisible(false);
  m_pBtnStartInstall->SetEnabled(true);
}

void CMainFrame::LoadLicenseText() {
  m_pEditProtocol->SetText(BuiltInLicenseText().c_str());
  m_pEditProtocol->SetReadOnly(true);
  m_pEditProtocol->SetEnabled(false);
  std::wstring replacement;
  if (ReadLicenseFile(replacement)) m_pEditProtocol->SetText(replacement.c_str());
}

// A folder that already holds a product folder is taken only when the user agrees; "No"
// opens the dialog again at that folder.
void CMainFrame::SelectInstallPath() {
  std::wstring folder;
  while (BrowseForInstallFolder(GetHWND(), folder)) {
    m_pEditUIPath->SetText(folder.c_str());
    m_strInstallPath = folder;
    if (!NeedsCoverConfirmation(folder) || ConfirmCoverFolder(GetHWND(), folder) != IDNO) return;
  }
}
