#include "support/held_data_folders.h"

#include "support/data_folders.h"
#include "support/own_folder.h"

HeldDataFolders::HeldDataFolders() {
  // Nothing is made below a data folder that could not be held.
  m_logFolderHeld = Hold(GetDataFolder(false), false) && Hold(GetLogFolder(false), false);
  Hold(GetCommonDataFolder(false), true);
}

bool HeldDataFolders::Hold(const std::wstring& path, bool shared) {
  std::unique_ptr<HeldFolder> held = HoldOwnFolder(path, shared, &m_notes);
  if (!held) return false;
  m_held.push_back(std::move(held));
  return true;
}
