/*
 * Lets the user pick an install folder and asks before a used product folder is installed over.
 * BrowseForInstallFolder runs the dialog, and BrowseCallbackProc preselects the path held in
 * g_szBrowsePath, which the two share from one call to the next. NeedsCoverConfirmation then tells
 * whether the question of ConfirmCoverFolder is due.
 */
#include "app/folder_dialog.h"

#include <cwchar>

#include "app/lang_message.h"
#include "install/product.h"

namespace {

// The folder chosen last; the dialog also writes the chosen item's display name here.
WCHAR g_szBrowsePath[MAX_PATH] = {};

// Continues two characters after each hit, so "%s%s" counts as 2.
size_t CountPlaceholders(const std::wstring& text) {
  size_t count = 0;
  for (size_t at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s", at + 2)) ++count;
  return count;
}

}  // namespace

bool BrowseForInstallFolder(HWND owner, std::wstring& folder) {
  const std::wstring title = LangText(L"#TEXT_TIP_SELECT_PATH");
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = g_szBrowsePath;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallbackProc;
  info.lParam = 0;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (item == nullptr) return false;
  // Replaces the display name the dialog left in the buffer, such as "Tools", with the full path,
  // such as "D:\Tools", which the next dialog can select.
  const BOOL isFileSystemFolder = SHGetPathFromIDListW(item, g_szBrowsePath);
  // The item list belongs to the caller; freeing it before the check covers both outcomes.
  CoTaskMemFree(item);
  if (!isFileSystemFolder) return false;
  folder = g_szBrowsePath;
  return true;
}

int CALLBACK BrowseCallbackProc(HWND hwnd, UINT message, LPARAM, LPARAM) {
  // TRUE says that the last argument is a path string and not an item list.
  if (message == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(g_szBrowsePath));
  return 0;
}

bool IsFolderEmpty(LPCWSTR pattern) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return true;
  bool empty = true;
  do {
    if (wcscmp(entry.cFileName, L".") != 0 && wcscmp(entry.cFileName, L"..") != 0) {
      empty = false;
      break;
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return empty;
}

bool NeedsCoverConfirmation(const std::wstring& folder) {
  if (IsFolderEmpty((folder + L"\\*.*").c_str())) return false;
  // The name may stand anywhere in the path, so a folder below a product folder counts as well.
  return folder.find(kProductName, 1) != std::wstring::npos;
}

int ConfirmCoverFolder(HWND owner, const std::wstring& folder) {
  const std::wstring text = CountPlaceholders(LangText(L"#TEXT_TIP_COVER_PATH")) == 2
                                ? FormatLangText(L"#TEXT_TIP_COVER_PATH", {folder, kProductName})
                                : FormatLangText(L"#TEXT_TIP_COVER_PATH", {kProductName});
  return ShowLangMessageBox(owner, text, L"#TEXT_TIP", MB_YESNO);
}
