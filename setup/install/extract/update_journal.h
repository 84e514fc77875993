// What an update over an existing install needs to be undone, kept in the install folder
// while the update extracts (all or nothing):
//   OXSetup.journal  the folders and files the update added where nothing was, each
//                    recorded and flushed before it is made; a last record marks success;
//   OXSetup.old\     every old file the update replaced, moved aside under its own relative
//                    path (so it is found again without the journal);
//   OXSetup.new\     new files while they are written, under names of their own, before
//                    each takes its place.
// Several threads note and place files at once; the journal is held exclusively until it
// is closed. RollBackUpdate and CommitUpdate (update_rollback.h) read it afterwards.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "support/held_folder.h"
#include "support/lock_cs.h"
#include "support/scoped_handle.h"

// The names in the install folder.
extern const wchar_t kJournalName[];
extern const wchar_t kOldFilesName[];
extern const wchar_t kNewFilesName[];
// The journal's first line, and its kinds of record.
extern const char kJournalHeader[];
const char kAddedFolder = 'F';
const char kAddedFile = 'A';
const char kCommitted = 'C';

class UpdateJournal {
 public:
  UpdateJournal() = default;
  UpdateJournal(const UpdateJournal&) = delete;
  UpdateJournal& operator=(const UpdateJournal&) = delete;

  // Starts the journal in installFolder (a full path without a trailing "\"), after what an
  // earlier run left there is rolled back; the two folders are made the setup's own and held.
  // False, with a line in *notes, when that cannot be done.
  bool Open(const std::wstring& installFolder, std::vector<std::wstring>* notes);

  const std::wstring& InstallFolder() const { return m_install; }

  // Before a folder is created at `path` (a full path below the install folder): recorded
  // unless it lies in a folder recorded already. False when the record cannot be written.
  bool NoteFolder(const std::wstring& path);
  // Before a file is placed at `path`, where there was none.
  bool NoteAddedFile(const std::wstring& path);
  // A name of its own in OXSetup.new for a file being written.
  std::wstring StagePath();
  // Where the old file at `path` goes: the same relative path below OXSetup.old; empty when
  // that would not fit in MAX_PATH.
  std::wstring AsidePath(const std::wstring& path) const;

  // Marks the update complete: a rollback no longer undoes it.
  bool Commit();

 private:
  bool Record(char kind, const std::wstring& path);
  bool Covered(const std::wstring& key) const;

  std::wstring m_install;
  ScopedHandle m_journal;
  std::unique_ptr<HeldFolder> m_old;
  std::unique_ptr<HeldFolder> m_new;
  std::atomic<unsigned> m_staged{0};
  CLockCS m_lock;                       // guards the journal's writes and the list below
  std::vector<std::wstring> m_folders;  // folders recorded, as PathKey gives them
};
