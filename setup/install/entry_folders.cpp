#include "install/entry_folders.h"

#include <utility>

#include "support/folder_helpers.h"
#include "support/log.h"

namespace {

// Opens and holds path as a folder: a link goes first, a missing folder is created.
std::unique_ptr<HeldFolder> HoldFolder(const std::wstring& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto held = std::make_unique<HeldFolder>(path.c_str());
    if (held->GetState() == HeldFolder::Folder) return held;
    if (held->GetState() == HeldFolder::Link) {
      WriteLog(3, L"Link removed, a folder is extracted in its place: %s", path.c_str());
      if (!RemoveLink(path.c_str())) break;
    } else if (held->GetState() != HeldFolder::Missing) {
      break;
    }
    CreateFolder(path.c_str(), false);
  }
  WriteLog(3, L"Folder refused, it cannot be held as a folder: %s", path.c_str());
  return nullptr;
}

}  // namespace

EntryFolders::EntryFolders(std::wstring destination) : m_destination(std::move(destination)) {}

bool EntryFolders::Hold(const std::wstring& folder) {
  // The chain wanted: the destination, then each "\" below it.
  std::vector<std::wstring> chain{m_destination};
  for (size_t at = folder.find(L'\\', m_destination.size() + 1); at != std::wstring::npos;
       at = folder.find(L'\\', at + 1))
    chain.push_back(folder.substr(0, at));
  if (folder.size() > m_destination.size()) chain.push_back(folder);

  size_t kept = 0;
  while (kept < m_held.size() && kept < chain.size() && m_held[kept].path == chain[kept]) ++kept;
  while (m_held.size() > kept) m_held.pop_back();  // deepest first
  for (size_t i = kept; i < chain.size(); ++i) {
    std::unique_ptr<HeldFolder> held = HoldFolder(chain[i]);
    if (!held) return false;
    m_held.push_back(Held{chain[i], std::move(held)});
  }
  return true;
}
