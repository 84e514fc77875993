// INI values through the profile functions. The INI files the setup writes lie in the
// signed-in user's data folder: they take what that folder passes on; the folder is held and
// must be reached without a link, and a link or hard link in the file's place is removed
// first, so the write never reaches another file.
#include "support/ini_helpers.h"

#include <memory>
#include <string>

#include "support/file_links.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"

DWORD IniReadString(LPCWSTR section, LPCWSTR key, LPWSTR buffer, DWORD size, LPCWSTR file) {
  return GetPrivateProfileStringW(section, key, L"", buffer, size, file);
}

bool IniWriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  // The file's folder, held while it is written: never one reached through a link.
  const std::wstring path(file);
  const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
  auto held = std::make_unique<HeldFolder>(folder.c_str());
  if (held->GetState() == HeldFolder::Missing) {
    CreateParentFolders(file);
    held = std::make_unique<HeldFolder>(folder.c_str());
  }
  if (held->GetState() != HeldFolder::Folder) return false;
  RemoveSharedName(file);
  // A link the system does not show as one is not removed by name: the file is not written.
  if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES && ReachedThroughLink(file)) return false;
  return WritePrivateProfileStringW(section, key, value, file) != FALSE;
}
