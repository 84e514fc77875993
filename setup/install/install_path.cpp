// The install folder: always ending with a backslash, always in a folder "Corvexa\".
#include "install/install_mgr.h"
#include "install/product.h"
#include "support/registry_helpers.h"

void COXInstallMgr::SetInstallPath(const std::wstring& folder) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  if (path.find(L"Corvexa\\") == std::wstring::npos) path += L"Corvexa\\";
  m_strInstallPath = path;
}

std::wstring COXInstallMgr::GetInstallPath() {
  if (!m_strInstallPath.empty()) return m_strInstallPath;

  // A value that does not fit in the buffer counts as unreadable, whatever part arrived.
  WCHAR recorded[MAX_PATH] = {};
  const bool read = RegistryReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallPath", recorded, sizeof(recorded));
  if (read && recorded[0] != L'\0' && PathIsDirectoryW(recorded)) {
    m_strInstallPath = recorded;
    return m_strInstallPath;
  }

  WCHAR appData[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE);
  m_strInstallPath = std::wstring(appData) + L"\\" + L"Corvexa\\";
  return m_strInstallPath;
}
