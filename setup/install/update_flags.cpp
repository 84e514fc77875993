// The update flags in section "UPDATE" of the client's config.ini: "CorvexaNew" names the
// version folder installed last, "CorvexaOld" the one before it, which a later silent
// install deletes.
#include <cwctype>
#include <vector>

#include "install/install_mgr.h"
#include "install/product.h"
#include "support/data_folders.h"
#include "support/folder_helpers.h"
#include "support/ini_helpers.h"
#include "support/log.h"

namespace {
const wchar_t kSection[] = L"UPDATE";
const wchar_t kNewKey[] = L"CorvexaNew";
const wchar_t kOldKey[] = L"CorvexaOld";

// The components of a path as Windows resolves them: "\" and "/" separate, empty and "."
// components vanish, ".." steps back, trailing dots and blanks of a component are ignored,
// letter case does not matter.
std::vector<std::wstring> ResolvedComponents(const std::wstring& path) {
  std::vector<std::wstring> components;
  std::wstring current;
  auto flush = [&] {
    while (!current.empty() && (current.back() == L'.' || current.back() == L' ') && current != L"." &&
           current != L"..") {
      current.pop_back();
    }
    if (current == L"..") {
      if (!components.empty()) components.pop_back();
    } else if (!current.empty() && current != L".") {
      for (wchar_t& c : current) c = static_cast<wchar_t>(towlower(c));
      components.push_back(current);
    }
    current.clear();
  };
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') flush();
    else current += c;
  }
  flush();
  return components;
}

// True when deleting `folder` would delete `inner`: the same folder or one of its parents.
bool FolderHolds(const std::wstring& folder, const std::wstring& inner) {
  const auto outer = ResolvedComponents(folder);
  const auto held = ResolvedComponents(inner);
  return outer.size() <= held.size() && std::equal(outer.begin(), outer.end(), held.begin());
}

// Deletes <install path>\<previous>, the version folder of the client before the last.
// Only an earlier version folder goes: never the one just extracted (or a folder holding
// it), and nothing outside the install folder, whatever "CorvexaOld" names.
void DeleteOldVersionFolder(const std::wstring& installPath, LPCWSTR previous) {
  WCHAR oldFolder[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(oldFolder, MAX_PATH, L"%s\\%s", installPath.c_str(), previous))) {
    WriteLog(3, L"ShiftUpdateFlags: old version folder path too long, CorvexaOld = %s", previous);
    return;
  }
  const bool insideInstall = FolderHolds(installPath, oldFolder) && !FolderHolds(oldFolder, installPath);
  const bool holdsNewClient = FolderHolds(oldFolder, installPath + kSetupVersion);
  if (insideInstall && !holdsNewClient && PathIsDirectoryW(oldFolder)) DeleteFolder(oldFolder, DeleteAll);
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
