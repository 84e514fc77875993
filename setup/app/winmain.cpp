// The setup program's entry point. One straight pass: command line, skin archive and
// language table, single instance, log, rights; then one road: refuse, silent install, or
// the wizard. Every road returns 0; a silent install reports its outcome to the update
// program instead.
#include <string>

#include "app/lang_message.h"
#include "app/single_instance.h"
#include "install/install_mgr.h"
#include "install/product.h"
#include "skinui/skinui.h"
#include "support/data_folders.h"
#include "support/log.h"
#include "support/os_info.h"

namespace {
const UINT kSkinZipId = 133;
const int kLogSizeLimitMiB = 10;

void OpenSetupLog() {
  WCHAR fileName[MAX_PATH] = {};
  // The tick count is printed signed: above 2^31 the name carries a negative number.
  wsprintfW(fileName, L"CorvexaSetup_%d_%d.log", static_cast<int>(GetCurrentProcessId()),
            static_cast<int>(GetTickCount()));
  const std::wstring path = GetLogFolder(false) + L"\\" + fileName;
  OpenLog(false, path.c_str(), kLogSizeLimitMiB);
}

// Not an administrator while User Account Control is off: nothing is installed.
void Refuse() {
  if (GetSilentFlag()) {
    COXInstallMgr installMgr;
    installMgr.NotifyUpdateWindow(false);
  } else {
    ShowLangMessage(L"#TEXT_TIP_USE_ADMIN");
  }
  ExitCleanup();
}

void RunSilentInstall() {
  WriteLog(3, L"/S 静默安装");
  COXInstallMgr installMgr;
  installMgr.SilentInstall();
  ExitCleanup();
}

// The wizard window comes later; until then a start without "/Silentinstall" logs and ends.
void RunWizard() {
  WriteLog(3, L"No wizard window in this build: a start without /Silentinstall ends here");
  ExitCleanup();
}
}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
  const std::wstring commandLine = lpCmdLine != nullptr ? lpCmdLine : L"";
  SetSilentFlag(commandLine.find(L"/Silentinstall") != std::wstring::npos);

  CPaintManagerUI::SetInstance(hInstance);
  CPaintManagerUI::LoadResourceZip(kSkinZipId, L"SkinZip");
  CPaintManagerUI::SetLangXmlInZip(L"lang.xml");
  CPaintManagerUI::SetDefLang(IsChineseUiLanguage() ? L"zh_cn" : L"en_us");

  if (!InitSingleInstance(hInstance)) return 0;

  OpenSetupLog();
  WriteLog(3, L"*************************Begin Setup**************");
  const bool isAdmin = IsUserAnAdmin() != FALSE;
  const bool uacEnabled = IsUacEnabled();
  WriteLog(3, L"IsUserAnAdmin =%d， IsSystemUACEnable=%d", isAdmin ? 1 : 0, uacEnabled ? 1 : 0);

  if (!isAdmin && !uacEnabled) {
    Refuse();
  } else if (GetSilentFlag()) {
    RunSilentInstall();
  } else {
    RunWizard();
  }
  return 0;
}
