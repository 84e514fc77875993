// The client's data folders as the elevated setup works in them: "CorvexaData" below the
// roaming and the all-users application-data folders, and "logs" in the first. Anyone may
// make these names on Windows, so each is reached from its shell folder without following
// a link (HoldOwnFolder): the all-users one is created with full access for "Users", since
// every user's client writes there; the user's own ones with what they inherit. Each stays
// held for as long as the object lives, so none can be swapped for a link while the setup
// works below it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/held_folder.h"

class HeldDataFolders {
 public:
  HeldDataFolders();

  // The log lines of what was removed or moved aside; the log opens after the folders
  // are held, in one of them.
  const std::vector<std::wstring>& Notes() const { return m_notes; }
  // False when the log folder could not be held: no log is written there then.
  bool LogFolderHeld() const { return m_logFolderHeld; }

 private:
  bool Hold(const std::wstring& path, bool shared);

  std::vector<std::unique_ptr<HeldFolder>> m_held;
  std::vector<std::wstring> m_notes;
  bool m_logFolderHeld = false;
};
