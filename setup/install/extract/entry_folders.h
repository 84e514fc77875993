// The folders an extraction writes into, held from the destination down to the folder of
// the entry being written (HeldFolder): none of them can be swapped for a link while
// entries are written below it. Entries come grouped by folder, so consecutive entries
// keep what is already held.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install/extract/entry_log.h"
#include "support/held_folder.h"

class EntryFolders {
 public:
  // destination: a full path without a trailing "\". Lines go to log.
  EntryFolders(std::wstring destination, EntryLog& log);

  // Holds every folder from the destination down to `folder` (the destination or a full
  // path below it), creating missing ones; each folder it creates is appended to *created
  // when that is given. A link in their place is removed as a link and a folder created
  // instead. False, logged, when one of them cannot be made a held folder.
  bool Hold(const std::wstring& folder, std::vector<std::wstring>* created = nullptr);
  // Holds every folder from the destination down to `folder` as it is: nothing is created
  // or removed. False when one of them is missing or no plain folder.
  bool HoldExisting(const std::wstring& folder);
  // Asked with a folder's path before it is created; when it answers false the folder is
  // not created and Hold fails.
  void SetBeforeCreate(std::function<bool(const std::wstring&)> beforeCreate) {
    m_beforeCreate = std::move(beforeCreate);
  }

 private:
  struct Held {
    std::wstring path;
    std::unique_ptr<HeldFolder> folder;
  };

  std::unique_ptr<HeldFolder> HoldFolder(const std::wstring& path, std::vector<std::wstring>* created);
  bool HoldChain(const std::wstring& folder, bool make, std::vector<std::wstring>* created);

  std::wstring m_destination;
  EntryLog& m_log;
  std::vector<Held> m_held;  // from the destination down
  std::function<bool(const std::wstring&)> m_beforeCreate;
};
