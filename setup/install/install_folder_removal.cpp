// Step 2 of the wizard's sequence: the previous installation leaves the install folder
// before the new one is extracted. The whole folder goes only when it is ours: the folder
// an earlier install recorded, or one named "Corvexa". A folder the user chose that also
// holds other things (D:\MyCorvexa, C:\Users\Corvexa\Documents) loses only what an install
// puts there: the payload's top-level names, Launch.exe, uninst.exe and version folders.
#include <string>
#include <vector>

#include "install/install_mgr.h"
#include "install/product.h"
#include "support/find_handle.h"
#include "support/folder_helpers.h"
#include "support/log.h"
#include "support/registry_helpers.h"

namespace {

std::wstring WithoutTrailingBackslashes(std::wstring path) {
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return lstrcmpiW(WithoutTrailingBackslashes(a).c_str(), WithoutTrailingBackslashes(b).c_str()) == 0;
}

bool IsRecordedInstallPath(const std::wstring& folder) {
  WCHAR recorded[MAX_PATH] = {};
  return RegistryReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallPath", recorded, sizeof(recorded)) &&
         recorded[0] != L'\0' && SamePath(recorded, folder);
}

bool IsWholeFolderOurs(const std::wstring& folder) {
  const std::wstring path = WithoutTrailingBackslashes(folder);
  // Never a drive root, whatever was recorded.
  if (path.size() <= 2 || PathIsRootW((path + L"\\").c_str())) return false;
  const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  return lstrcmpiW(name.c_str(), kProductName) == 0 || IsRecordedInstallPath(folder);
}

bool IsOurs(const std::wstring& name, bool isFolder, const std::vector<std::wstring>& ourNames) {
  if (isFolder && IsVersionFolderName(name)) return true;
  for (const std::wstring& ours : ourNames) {
    if (lstrcmpiW(ours.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

// Deletes the entries of folder that an install of ours puts there. Names are taken from
// the folder's listing and only compared with ours, so no archive name builds a path.
void RemoveOurEntries(const std::wstring& folder, const std::vector<std::wstring>& ourNames) {
  const std::wstring base = WithoutTrailingBackslashes(folder);
  std::vector<std::wstring> folders;
  std::vector<std::wstring> files;
  {
    WIN32_FIND_DATAW entry = {};
    FindHandle find(FindFirstFileW((base + L"\\*.*").c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = entry.cFileName;
      const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (name == L"." || name == L".." || !IsOurs(name, isFolder, ourNames)) continue;
      (isFolder ? folders : files).push_back(base + L"\\" + name);
    } while (FindNextFileW(find.Get(), &entry));
  }
  for (const std::wstring& path : folders) DeleteFolder(path.c_str(), DeleteAll);
  for (const std::wstring& path : files) DeleteFileForce(path.c_str());
}

}  // namespace

void COXInstallMgr::RemoveInstallFolder() {
  const std::wstring installPath = GetInstallPath();
  WriteLog(3, L"~~~GetInstallPath is %s", installPath.c_str());
  if (!PathIsDirectoryW(installPath.c_str())) return;
  if (IsWholeFolderOurs(installPath)) {
    DeleteFolder(installPath.c_str(), DeleteAll);
    return;
  }
  std::vector<std::wstring> ourNames = PayloadTopLevelNames();
  ourNames.push_back(kLaunchExe);
  ourNames.push_back(kUninstallExe);
  RemoveOurEntries(installPath, ourNames);
}
