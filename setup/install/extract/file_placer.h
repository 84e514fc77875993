// How an update writes a file over an existing install (UpdateJournal): the new file is
// written under a name of its own, then takes the old file's place; the old file is moved
// aside first, so a rollback finds it whole. A file that another program keeps from being
// moved but lets be written is copied aside instead and written over. A file that could not
// be written today (in use, read-only) still fails, so no half-new client runs.
// One writer's share: each thread of the extraction has its own.
#pragma once

#include <string>

#include "install/extract/entry_folders.h"
#include "install/extract/entry_log.h"
#include "install/extract/update_journal.h"

class FilePlacer {
 public:
  // The journal and the log must outlive the placer.
  FilePlacer(UpdateJournal& journal, EntryLog& log);

  // Checks `target` (a link there is removed as a link; a folder, a file that cannot be
  // written or one reached through a link fails) and creates the file the new bytes go to,
  // *staged. *existed tells whether a file is at target. INVALID_HANDLE_VALUE, logged as a
  // file that cannot be written, on failure.
  HANDLE CreateStaged(const std::wstring& target, bool* existed, std::wstring* staged);
  // Puts the staged file, written and closed, in target's place. When the entry defines no
  // attributes, the old file's go to the new one, as a file written over keeps its own.
  // False, logged, when it could not be placed.
  bool Place(const std::wstring& staged, const std::wstring& target, bool existed, bool attributesDefined);

 private:
  bool CopyAside(const std::wstring& target, const std::wstring& aside);
  bool WriteOver(const std::wstring& staged, const std::wstring& target);
  bool Failed(const std::wstring& target);

  UpdateJournal& m_journal;
  EntryLog& m_log;
  EntryFolders m_aside;  // the folders below OXSetup.old, held
  DWORD m_oldAttributes = INVALID_FILE_ATTRIBUTES;
};
