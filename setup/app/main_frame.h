// CMainFrame: the setup program's wizard window. It builds its controls from the skin,
// picks the first page (start page, running-client notice or newer-version notice), lets
// the user accept the agreement and choose a folder, runs COXInstallMgr::RunInstall on a
// worker thread and shows its progress, then the success page (which starts the installed
// client two seconds later and ends the wizard) or the failure page.
//
// Everything runs on the window's thread except InstallThreadProc and the IInstallNotify
// calls; OnInstallEnd hands its page change to the window as a posted message. While the
// install thread runs, the window refuses to close: the thread uses the window and the
// install manager until it ends.
#pragma once

#include <atomic>
#include <string>

#include "install/install_mgr.h"
#include "install/install_notify.h"
#include "skinui/skinui.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

class CMainFrame : public CWindowWnd, public INotifyUI, public IDialogBuilderCallback, public IInstallNotify {
 public:
  CMainFrame();
  ~CMainFrame() override;

  LPCWSTR GetWindowClassName() const override;
  UINT GetClassStyle() const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

  void Notify(TNotifyUI& msg) override;
  // The skin uses only the toolkit's own controls.
  CControlUI* CreateControl(LPCWSTR className) override;

  void OnInstallBegin() override;
  // Called on the install thread: posts WM_INSTALL_END to the window.
  void OnInstallEnd(bool success) override;

  // Posted by OnInstallEnd; wParam 1 after a successful install, 0 after a failed one.
  static constexpr UINT WM_INSTALL_END = WM_USER + 1235;
  static constexpr UINT_PTR kFinishTimerId = 12345;
  static constexpr UINT kFinishDelayMs = 2000;
  // While the install thread runs: looks whether it ended without its end message arriving.
  static constexpr UINT_PTR kInstallWatchTimerId = 12346;
  static constexpr UINT kInstallWatchMs = 1000;
  // How much taller the window is while the custom-path panel is open.
  static constexpr int kPathPanelHeight = 58;

 private:
  LRESULT OnCreate();
  void InitWindow();
  void ChooseFirstPage();
  LRESULT OnNcHitTest(LPARAM lParam);
  void OnFinishTimer();
  void OnInstallProgress(WPARAM percent);
  void ShowInstallEnd(bool success);
  bool IsInstalling() const;
  // WM_CLOSE and SC_CLOSE: refused (and logged) while the install thread runs.
  bool RefuseClosing() const;
  // The install thread has ended (or is ending after its last call): waits for it, then
  // shows the end page once, whether its end message or the watch timer noticed first.
  void OnInstallThreadEnded(bool success);
  void OnInstallWatchTimer();
  // Starts the installed client and ends the wizard.
  void FinishWizard();

  template <class T = CControlUI>
  T* Find(LPCWSTR name) const {
    return dynamic_cast<T*>(m_pm.FindControl(name));
  }

  // Click handlers, one per control; an option's state is still the one before the click.
  void OnClose();
  void OnReadProtocolClick();
  void OnCustomInstallClick();
  void OnRetryClick();
  void OnProtocolClick();
  void OnNoticeContinueClick();
  void OnStartInstallClick();
  void OnProtocolContinueClick();

  // Grows (positive) or shrinks the window's height, keeping its place and width.
  void ChangeHeight(int delta, HWND insertAfter);
  enum class StartResult { Refused, Started, NoThread };
  StartResult StartInstall();
  static unsigned __stdcall InstallThreadProc(void* param);
  void ShowInstallFailed(const std::wstring& reason);
  void LaunchInstalledClient();
  void LoadLicenseText();
  // The folder dialog loop of the path panel's browse button.
  void SelectInstallPath();

  CPaintManagerUI m_pm;
  COXInstallMgr m_installMgr;

  CControlUI* m_pBtnUIClose = nullptr;
  CControlUI* m_pBtnProtocol = nullptr;
  CControlUI* m_pBtnUISelectPath = nullptr;
  CControlUI* m_pEditUIPath = nullptr;
  CControlUI* m_pVerticalLayoutUIRoot = nullptr;
  CControlUI* m_pHLayInstallInitUI = nullptr;
  CControlUI* m_pHorizontalLayoutUIChoosePath = nullptr;
  CControlUI* m_pHorizontalLayoutUIBottom = nullptr;
  CControlUI* m_pHorizontalLayoutUIProgress = nullptr;
  CControlUI* m_pHLayInstallSucc = nullptr;
  CControlUI* m_pHLayInstallFailed = nullptr;
  CControlUI* m_pHorizontalLayoutProtocol = nullptr;
  CControlUI* m_pHorizontalLayoutVOKRunning = nullptr;
  CControlUI* m_pHorizontalLayoutVOKHigherVersion = nullptr;
  CControlUI* m_pHLVOKInfoButtons = nullptr;
  CControlUI* m_pHLayWindowBG = nullptr;
  CControlUI* m_pBtnVOKInfoContinue = nullptr;
  CControlUI* m_pBtnVOKInfoCancel = nullptr;
  CControlUI* m_pBtnStartInstall = nullptr;
  CControlUI* m_pBtnReadProtocolContinue = nullptr;
  CControlUI* m_pBtnFailedRetry = nullptr;
  CRichEditUI* m_pEditProtocol = nullptr;
  CProgressUI* m_pProgressUIInstall = nullptr;
  COptionUI* m_pOptReadProtocol = nullptr;
  COptionUI* m_pOptCustomInstall = nullptr;
  CControlUI* m_pLabelProgramName = nullptr;
  CControlUI* m_pLableVOKRun1 = nullptr;
  CControlUI* m_pLableVOKHigher1 = nullptr;
  CControlUI* m_pLabelProgress = nullptr;
  CControlUI* m_pFailedInfo = nullptr;

  UINT_PTR m_nFinishTimer = 0;
  ScopedHandle m_installThread;  // held while the install thread runs
  std::atomic<bool> m_installSucceeded{false};  // written by the install thread before it ends
  std::wstring m_strInstallPath;
  bool m_bPathPanelShown = false;
};
