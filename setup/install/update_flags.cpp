// The update flags in section "UPDATE" of the client's config.ini: "CorvexaNew" names the
// version folder installed last, "CorvexaOld" the one before it, which a later silent
// install deletes.
#include "install/install_mgr.h"
#include "install/product.h"
#include "support/data_folders.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/ini_helpers.h"
#include "support/log.h"

namespace {
const wchar_t kSection[] = L"UPDATE";
const wchar_t kNewKey[] = L"CorvexaNew";
const wchar_t kOldKey[] = L"CorvexaOld";

// Deletes <install path>\<previous>, the version folder of the client before the last. The
// name comes from a file the signed-in user can write, so the folder goes only when the name
// is one version folder name (no folder part), not the version just installed, and the
// install folder holding it is a plain folder reached without a link; a link of that name
// is removed as a link (DeleteFolder).
void DeleteOldVersionFolder(std::wstring installPath, LPCWSTR previous) {
  if (!IsVersionFolderName(previous) || lstrcmpiW(previous, kSetupVersion) == 0) {
    WriteLog(3, L"ShiftUpdateFlags: CorvexaOld names no earlier version folder, nothing deleted: %s", previous);
    return;
  }
  while (!installPath.empty() && installPath.back() == L'\\') installPath.pop_back();
  const HeldFolder install(installPath.c_str());
  if (install.GetState() != HeldFolder::Folder) {
    WriteLog(3, L"ShiftUpdateFlags: the install folder is reached through a link, nothing deleted: %s",
             installPath.c_str());
    return;
  }
  const std::wstring oldFolder = installPath + L"\\" + previous;
  if (PathIsDirectoryW(oldFolder.c_str())) DeleteFolder(oldFolder.c_str(), DeleteAll);
}
}  // namespace

void COXInstallMgr::WriteUpdateFlags() {
  const std::wstring ini = GetConfigIniPath();
  IniWriteString(kSection, kNewKey, kSetupVersion, ini.c_str());
  IniWriteString(kSection, kOldKey, L"", ini.c_str());
}

void COXInstallMgr::ShiftUpdateFlags() {
  const std::wstring ini = GetConfigIniPath();
  if (!PathFileExistsW(ini.c_str())) {
    IniWriteString(kSection, kOldKey, L"", ini.c_str());
    IniWriteString(kSection, kNewKey, kSetupVersion, ini.c_str());
    return;
  }

  WCHAR newest[MAX_PATH] = {};
  WCHAR previous[MAX_PATH] = {};
  IniReadString(kSection, kNewKey, newest, MAX_PATH, ini.c_str());
  IniReadString(kSection, kOldKey, previous, MAX_PATH, ini.c_str());

  if (previous[0] != L'\0') DeleteOldVersionFolder(m_strInstallPath, previous);

  IniWriteString(kSection, kOldKey, newest, ini.c_str());
  IniWriteString(kSection, kNewKey, kSetupVersion, ini.c_str());
}
