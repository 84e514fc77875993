/*
 * Holds the manager's small shared pieces: the notify target, the wizard's step report and the
 * result posted to the update window.
 */
#include "install/install_mgr.h"

#include "install/progress_window.h"
#include "support/log.h"

namespace {
const wchar_t kUpdateResultMessage[] = L"Corvexa{B94E0F31-62A7-4C8D-A5E2-19D7F3C06B84}";
const wchar_t kUpdateWindowTitle[] = L"Corvexa_Update_MainWindow";
}  // namespace

// Equal strings register to the same number within a session, so another program can recognise the
// message by registering this text too.
COXInstallMgr::COXInstallMgr() : m_uUpdateResultMsg(RegisterWindowMessageW(kUpdateResultMessage)) {}

COXInstallMgr::~COXInstallMgr() = default;

void COXInstallMgr::SetInstallNotify(IInstallNotify* notify) {
  if (notify != nullptr) m_pNotify = notify;
}

void COXInstallMgr::NotifyUpdateWindow(bool success) {
  HWND window = FindWindowW(nullptr, kUpdateWindowTitle);
  // When no window was found the handle is null, which IsWindow rejects.
  if (IsWindow(window)) PostMessageW(window, m_uUpdateResultMsg, success ? 1 : 0, 0);
}

// Every step of the wizard sequence starts with its progress value and one log line.
void COXInstallMgr::InstallStep(int stepId, UINT progress) {
  PostInstallProgress(progress);
  WriteLog(3, L"~~~InstallStep step id = %d", stepId);
}
