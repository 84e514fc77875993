// Registration with Windows: application path, uninstall entry, URL protocol, and the
// removal of what an earlier install registered. Every value is REG_SZ; results of single
// calls are ignored.
#include "install/install_mgr.h"
#include "install/product.h"
#include "support/os_info.h"
#include "support/registry_helpers.h"

namespace {
const wchar_t kAppPathKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvexa.exe";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Corvexa";
const wchar_t kUrlClassKey[] = L"SOFTWARE\\Classes\\Corvexa";
const wchar_t kUrlProtocolName[] = L"Enter Class Room Protocol";

void WriteValue(LPCWSTR key, LPCWSTR name, const std::wstring& text) {
  RegistryWriteString(HKEY_LOCAL_MACHINE, key, name, text.c_str());
}

// Local time as year, month, day, hour and minute without separators. Zero padding keeps the width
// fixed (09:07 ends the text as "0907"), so these texts sort by time.
std::wstring InstallTimeNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR text[32] = {};
  wsprintfW(text, L"%04d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
  return text;
}
}  // namespace

// File names are joined straight onto m_strInstallPath, which must therefore end with a backslash.
// Has to run after RemoveOldRegistryKeys and RemovePreviousInstall, since they delete keys written
// here.
void COXInstallMgr::WriteUninstallInfo() {
  const std::wstring path = m_strInstallPath;
  // The key is named after Corvexa.exe but points to Launch.exe, so starting the client by name
  // through the shell goes through the launcher.
  WriteValue(kAppPathKey, nullptr, path + kLaunchExe);

  WriteValue(kUninstallKey, L"DisplayName", ProductDisplayName());
  WriteValue(kUninstallKey, L"UninstallString", path + kUninstallExe);
  WriteValue(kUninstallKey, L"DisplayIcon", path + kLaunchExe);
  WriteValue(kUninstallKey, L"DisplayVersion", kSetupVersion);
  WriteValue(kUninstallKey, L"URLInfoAbout", L"" CORVEXA_URL_INFO_ABOUT);
  WriteValue(kUninstallKey, L"Publisher", L"Corvexa Inc.");
  // GetInstallPath reads this value back in a later run and takes it if the folder still exists.
  WriteValue(kUninstallKey, L"InstallPath", path);
  WriteValue(kUninstallKey, L"InstallTime", InstallTimeNow());
}

void COXInstallMgr::RegisterUrlProtocol() {
  const std::wstring classKey = kUrlClassKey;
  WriteValue(kUrlClassKey, nullptr, kUrlProtocolName);
  WriteValue(kUrlClassKey, L"FriendlyTypeName", kUrlProtocolName);
  // The presence of this value is what makes Windows treat the class as a URL scheme.
  WriteValue(kUrlClassKey, L"URL Protocol", L"");

  WCHAR icon[MAX_PATH] = {};
  // The number after the comma is a zero-based icon index, so 1 picks the second icon in
  // Launch.exe.
  wsprintfW(icon, L"%s,1", kLaunchExe);
  WriteValue((classKey + L"\\DefaultIcon").c_str(), nullptr, m_strInstallPath + icon);
  WriteValue((classKey + L"\\shell").c_str(), nullptr, L"open");
  WriteValue((classKey + L"\\shell\\open").c_str(), L"FriendlyAppName", ProductDisplayName());

  WCHAR command[MAX_PATH * 2] = {};
  wsprintfW(command, L"\"%s%s\" /shellopen=\"%%1\"", m_strInstallPath.c_str(), kLaunchExe);
  WriteValue((classKey + L"\\shell\\open\\command").c_str(), nullptr, command);
}

void COXInstallMgr::RemoveOldRegistryKeys() {
  if (Is64BitWindows()) RegistryDeleteKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Corvexa");
  RegistryDeleteKey(HKEY_CURRENT_USER, L"Software\\Corvexa");
  RegistryDeleteKey(HKEY_LOCAL_MACHINE, kUninstallKey);
  RegistryDeleteKey(HKEY_LOCAL_MACHINE, kRunKey);
}

// The silent install's clean-up, after a successful extraction.
void COXInstallMgr::RemovePreviousInstall() {
  DeleteHtmlCache();
  DeleteUserData();
  // The link's name depends on the UI language at the time it was made, so both names are removed.
  DeleteDesktopShortcut(L"Corvexa.lnk");
  DeleteDesktopShortcut(L"科维萨.lnk");
  DeleteStartMenuFolder();
  // WriteUninstallInfo writes this key and the uninstall key again, so the silent install calls it
  // after this method.
  RegistryDeleteKey(HKEY_LOCAL_MACHINE, kAppPathKey);
  RegistryDeleteKey(HKEY_LOCAL_MACHINE, kUninstallKey);
  RegistryDeleteKey(HKEY_LOCAL_MACHINE, kRunKey);
}
