#include "support/held_data_folders.h"

#include "support/data_folders.h"
#include "support/folder_helpers.h"

HeldDataFolders::HeldDataFolders() {
  Hold(GetDataFolder(false), false);
  Hold(GetLogFolder(false), false);
  Hold(GetCommonDataFolder(false), true);
}

void HeldDataFolders::Hold(const std::wstring& path, bool shared) {
  auto held = std::make_unique<HeldFolder>(path.c_str());
  if (held->GetState() == HeldFolder::Link) {
    m_notes.push_back(L"Data folder: a link in its place is removed: " + path);
    if (!RemoveLink(path.c_str())) m_notes.push_back(L"Data folder: the link cannot be removed: " + path);
  } else if (held->GetState() == HeldFolder::NotFolder) {
    m_notes.push_back(L"Data folder: what is in its place is moved aside to .moved: " + path);
    if (!MoveFileExW(path.c_str(), (path + L".moved").c_str(), 0))
      m_notes.push_back(L"Data folder: it cannot be moved aside: " + path);
  }
  if (held->GetState() != HeldFolder::Folder) {
    if (shared)
      CreateSharedFolder(path.c_str());
    else
      CreateFolder(path.c_str(), true);
    held = std::make_unique<HeldFolder>(path.c_str());
  }
  if (held->GetState() == HeldFolder::Folder) m_held.push_back(std::move(held));
}
