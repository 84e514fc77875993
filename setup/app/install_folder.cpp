#include "app/install_folder.h"

#include <algorithm>
#include <cwctype>

#include "app/lang_message.h"
#include "install/install_mgr.h"
#include "install/product.h"
#include "support/folder_helpers.h"
#include "support/registry_helpers.h"

namespace {

const size_t kMaxPathLength = 200;
const size_t kMinTrimmedLength = 3;
const ULONGLONG kRequiredMB = 50;

std::wstring Trimmed(const std::wstring& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), iswspace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), iswspace).base();
  return first < last ? std::wstring(first, last) : std::wstring();
}

// "X:\..." only: a folder relative to the current drive or folder ("\Apps", "D:Apps",
// "Apps") would land wherever the elevated setup happens to stand, and a network share is
// not a place for a program that every user runs.
bool IsFullyQualifiedLocal(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return false;
  const wchar_t drive = path[0];
  return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
}

bool Refuse(HWND owner, LPCWSTR textKey) {
  ShowLangMessageBox(owner, LangText(textKey), L"#TEXT_TIP_SETUP", MB_OK);
  return false;
}

}  // namespace

std::wstring RecordedInstallPath() {
  // A value that does not fit in the buffer counts as unreadable, whatever part arrived.
  WCHAR recorded[MAX_PATH] = {};
  if (!RegistryReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallPath", recorded, sizeof(recorded)))
    return std::wstring();
  return recorded;
}

// The 32-bit program-files folder, which a 32-bit program on 64-bit Windows gets as its
// program-files folder: a 64-bit build proposes the same folder.
std::wstring ProgramFilesFolder() {
  WCHAR folder[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILESX86, TRUE);
  std::wstring path = folder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}

std::wstring DefaultInstallFolder() {
  return ProgramFilesFolder() + kProductName + L"\\";
}

std::wstring DeriveInstallPath(const std::wstring& editText, std::wstring installPath) {
  if (installPath.empty()) installPath = ProgramFilesFolder();
  if (installPath != editText) {
    installPath = editText;
    if (!installPath.empty() && installPath.back() != L'\\') installPath += L'\\';
  }
  return installPath;
}

bool GetDiskFreeMB(const std::wstring& path, ULONGLONG& freeMB) {
  return COXInstallMgr::GetDiskFreeSpaceMB(path, freeMB);
}

bool CheckInstallPath(HWND owner, const std::wstring& folder) {
  if (folder.size() > kMaxPathLength) return Refuse(owner, L"#TEXT_TIP_PATH_TOOLONG");
  const std::wstring trimmed = Trimmed(folder);
  if (trimmed.size() < kMinTrimmedLength || !IsFullyQualifiedLocal(trimmed))
    return Refuse(owner, L"#TEXT_TIP_PATH_ERROR");
  ULONGLONG freeMB = 0;
  if (!GetDiskFreeMB(trimmed, freeMB)) return Refuse(owner, L"#TEXT_TIP_PATH_NOTEXIST");
  if (freeMB < kRequiredMB) return Refuse(owner, L"#TEXT_TIP_PATH_NOTENOUGH");
  // The folder is created here, with its parents, and stays even if the install fails
  // later; the folder itself (not its parents) gets the rights of "Users".
  if (!PathIsDirectoryW(trimmed.c_str()) && !CreateSharedFolder(trimmed.c_str()))
    return Refuse(owner, L"#TEXT_TIP_PATH_NOPERMISSION");
  return true;
}
