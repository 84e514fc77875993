// The client's shortcuts for all users: client and uninstaller in the start-menu folder
// "Corvexa", the client on the common desktop. Names follow the user's UI language.
#include "install/file_shortcut.h"
#include "install/install_mgr.h"
#include "install/product.h"
#include "support/folder_helpers.h"
#include "support/log.h"

namespace {
const wchar_t kClientLinkEn[] = L"Corvexa.lnk";
const wchar_t kClientLinkCn[] = L"科维萨.lnk";

// The link members are file names with their .lnk ending. All members point to string literals, so
// the struct can be returned and copied without owning anything.
struct ShortcutTexts {
  LPCWSTR clientLink;
  LPCWSTR clientDescription;
  LPCWSTR uninstallLink;
  LPCWSTR uninstallDescription;
};

ShortcutTexts TextsForUiLanguage() {
  if (IsChineseUiLanguage()) return {kClientLinkCn, L"科维萨", L"卸载 科维萨.lnk", L"科维萨 卸载程序"};
  return {kClientLinkEn, L"Corvexa", L"Uninstall Corvexa.lnk", L"Corvexa Uninstall"};
}

// TRUE has the shell create the folder if it does not exist yet.
std::wstring ShellFolder(int csidl) {
  WCHAR folder[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, folder, csidl, TRUE);
  return folder;
}

// Used for both creating and deleting. The name does not depend on the UI language, so the folder
// is found again after a language change.
std::wstring StartMenuFolder() {
  return ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + L"Corvexa";
}
}  // namespace

// Needs m_strInstallPath to end with a backslash, and the files to be extracted already. Both
// install sequences remove the old links and the start-menu folder before they call this.
void COXInstallMgr::CreateShortcuts() {
  const std::wstring launch = m_strInstallPath + kLaunchExe;
  const std::wstring uninstall = m_strInstallPath + kUninstallExe;
  const std::wstring workFolder = m_strInstallPath.substr(0, m_strInstallPath.rfind(L'\\'));

  const ShortcutTexts texts = TextsForUiLanguage();
  // Keeps an English-named desktop link from staying beside the Chinese one.
  if (IsChineseUiLanguage()) {
    DeleteDesktopShortcut(kClientLinkEn);
    DeleteDesktopShortcut(kClientLinkCn);
  }

  const std::wstring desktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
  const std::wstring startMenu = StartMenuFolder();
  // Fails harmlessly when the folder is already there, so the result is not checked.
  CreateDirectoryW(startMenu.c_str(), nullptr);

  // Ends only COM started here: a thread already in the other mode keeps its own.
  const bool comInitialized = SUCCEEDED(CoInitialize(nullptr));
  CreateFileShortcut(launch.c_str(), startMenu.c_str(), texts.clientLink, workFolder.c_str(), 0,
                     texts.clientDescription, L"/startmenu", SW_SHOWNORMAL);
  CreateFileShortcut(uninstall.c_str(), startMenu.c_str(), texts.uninstallLink, workFolder.c_str(), 0,
                     texts.uninstallDescription, nullptr, SW_SHOWNORMAL);
  // The result goes only into the log line below; a desktop link that cannot be made does not stop
  // the install.
  const bool onDesktop = CreateFileShortcut(launch.c_str(), desktop.c_str(), texts.clientLink, workFolder.c_str(),
                                            0, texts.clientDescription, L"/desktop", SW_SHOWNORMAL);
  WriteLog(3, L"CreateFileShortcut  /desktop res=%d, runpath=%s, szDPPath==%s, appName=%s, startPath=%s",
           onDesktop ? 1 : 0, launch.c_str(), desktop.c_str(), texts.clientLink, workFolder.c_str());
  // CoInitialize also succeeds when COM was already running here in the same mode, and that call
  // needs its matching CoUninitialize too.
  if (comInitialized) CoUninitialize();
}

// Removes the link from the all-users desktop and from the current user's desktop.
void COXInstallMgr::DeleteDesktopShortcut(LPCWSTR linkName) {
  for (int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY}) {
    WCHAR link[MAX_PATH] = {};
    // Copies at most MAX_PATH - 1 characters into a zeroed buffer, so the text is always
    // terminated. PathAppendW needs a buffer of MAX_PATH and puts the backslash in between.
    wcsncpy(link, ShellFolder(csidl).c_str(), MAX_PATH - 1);
    PathAppendW(link, linkName);
    if (PathFileExistsW(link)) DeleteFileForce(link);
  }
}

void COXInstallMgr::DeleteStartMenuFolder() {
  DeleteFolder(StartMenuFolder().c_str(), DeleteAll);
}

// Removes the links under both names, as the earlier install may have run under another UI
// language. Must come before CreateShortcuts, or it would delete the new links. Links already gone
// are skipped, so RemovePreviousInstall can repeat these deletions.
void COXInstallMgr::RemoveOldShortcuts() {
  DeleteDesktopShortcut(kClientLinkEn);
  DeleteDesktopShortcut(kClientLinkCn);
  DeleteStartMenuFolder();
}
