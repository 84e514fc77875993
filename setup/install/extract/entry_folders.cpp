#include "install/extract/entry_folders.h"

#include <utility>

#include "support/folder_helpers.h"

EntryFolders::EntryFolders(std::wstring destination, EntryLog& log)
    : m_destination(std::move(destination)), m_log(log) {}

// Opens and holds path as a folder: a link goes first, a missing folder is created.
std::unique_ptr<HeldFolder> EntryFolders::HoldFolder(const std::wstring& path, std::vector<std::wstring>* created) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto held = std::make_unique<HeldFolder>(path.c_str());
    if (held->GetState() == HeldFolder::Folder) return held;
    if (held->GetState() == HeldFolder::Link) {
      m_log.Write(L"Link removed, a folder is extracted in its place: %s", path.c_str());
      if (!RemoveLink(path.c_str())) break;
    } else if (held->GetState() != HeldFolder::Missing) {
      break;
    }
    if (m_beforeCreate && !m_beforeCreate(path)) break;
    if (CreateFolder(path.c_str(), false) && created != nullptr) created->push_back(path);
  }
  m_log.Write(L"Folder refused, it cannot be held as a folder: %s", path.c_str());
  return nullptr;
}

bool EntryFolders::Hold(const std::wstring& folder, std::vector<std::wstring>* created) {
  return HoldChain(folder, true, created);
}

bool EntryFolders::HoldExisting(const std::wstring& folder) {
  return HoldChain(folder, false, nullptr);
}

bool EntryFolders::HoldChain(const std::wstring& folder, bool make, std::vector<std::wstring>* created) {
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
    std::unique_ptr<HeldFolder> held =
        make ? HoldFolder(chain[i], created) : std::make_unique<HeldFolder>(chain[i].c_str());
    if (!held || held->GetState() != HeldFolder::Folder) return false;
    m_held.push_back(Held{chain[i], std::move(held)});
  }
  return true;
}
