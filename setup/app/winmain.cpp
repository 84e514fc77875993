// The setup program's entry point. One straight pass: the library search restricted first,
// then command line, skin archive and language table, single instance, the data folders
// held, log, rights; then
// one road: refuse, silent install, or the wizard. Every road returns 0; a silent install reports its outcome to the update
// program instead.
#include <new>
#include <string>

#include "app/lang_message.h"
#include "app/library_search.h"
#include "app/main_frame.h"
#include "app/single_instance.h"
#include "install/install_mgr.h"
#include "install/product.h"
#include "skinui/skinui.h"
#include "support/data_folders.h"
#include "support/held_data_folders.h"
#include "support/log.h"
#include "support/os_info.h"

namespace {
const UINT kSkinZipId = 133;
const int kLogSizeLimitMiB = 10;
// The wizard's size at creation; its skin then sizes it to 480 x 360.
const int kWizardCreateSize = 430;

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

// The wizard runs until it posts WM_QUIT. Its window object is not destroyed: the process
// ends with the window hidden.
void RunWizard() {
  auto* frame = new (std::nothrow) CMainFrame();
  if (frame != nullptr &&
      frame->Create(nullptr, L"Corvexa", WS_THICKFRAME, 0, 0, 0, kWizardCreateSize, kWizardCreateSize) != nullptr) {
    frame->CenterWindow();
    frame->ShowWindow(true, true);
    CPaintManagerUI::MessageLoop();
  }
  ExitCleanup();
}
}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int) {
  const LibrarySearch librarySearch = RestrictLibrarySearch();
  const std::wstring commandLine = lpCmdLine != nullptr ? lpCmdLine : L"";
  SetSilentFlag(commandLine.find(L"/Silentinstall") != std::wstring::npos);

  CPaintManagerUI::SetInstance(hInstance);
  CPaintManagerUI::LoadResourceZip(kSkinZipId, L"SkinZip");
  CPaintManagerUI::SetLangXmlInZip(L"lang.xml");
  CPaintManagerUI::SetDefLang(IsChineseUiLanguage() ? L"zh_cn" : L"en_us");

  if (!InitSingleInstance(hInstance)) return 0;

  const HeldDataFolders dataFolders;
  if (dataFolders.LogFolderHeld()) OpenSetupLog();
  WriteLog(3, L"*************************Begin Setup**************");
  WriteLog(3, L"%s", LibrarySearchText(librarySearch));
  for (const std::wstring& note : dataFolders.Notes()) WriteLog(3, L"%s", note.c_str());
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
