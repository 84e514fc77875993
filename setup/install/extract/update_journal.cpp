/*
 * Keeps a record of an update, written ahead of the work, from which RollBackUpdate can undo it.
 * Open clears what an earlier run left, starts the journal and holds the two work folders; it must
 * succeed before the other calls are of use. Folders and files are then noted before they are
 * made, and Commit writes the closing record. The notes and Commit share m_lock, which keeps the
 * records whole and in order.
 */
#include "install/extract/update_journal.h"

#include "install/extract/block_plan.h"
#include "install/extract/journal_records.h"
#include "install/extract/update_rollback.h"
#include "support/own_folder.h"

const wchar_t kJournalName[] = L"OXSetup.journal";
const wchar_t kOldFilesName[] = L"OXSetup.old";
const wchar_t kNewFilesName[] = L"OXSetup.new";

bool UpdateJournal::Open(const std::wstring& installFolder, std::vector<std::wstring>* notes) {
  m_install = installFolder;
  // Must come first: CREATE_NEW below fails when a journal is already there.
  RollBackUpdate(installFolder, notes);
  const std::wstring journal = installFolder + L"\\" + kJournalName;
  // Held alone: nobody else opens it while the update runs. CREATE_NEW opens no link.
  m_journal.Reset(CreateFileW(journal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!m_journal.IsValid()) {
    notes->push_back(L"The update journal cannot be created: " + journal);
    return false;
  }
  const std::string header = std::string(kJournalHeader) + "\n";
  DWORD written = 0;
  if (!WriteFile(m_journal.Get(), header.data(), static_cast<DWORD>(header.size()), &written, nullptr) ||
      written != header.size() || !FlushFileBuffers(m_journal.Get())) {
    notes->push_back(L"The update journal cannot be written: " + journal);
    return false;
  }
  m_old = HoldOwnFolder(installFolder + L"\\" + kOldFilesName, false, notes);
  m_new = HoldOwnFolder(installFolder + L"\\" + kNewFilesName, false, notes);
  return m_old && m_new;
}

// The caller holds m_lock. The separator check keeps siblings apart: a recorded a\bin covers
// a\bin\x, where key[5] is the backslash, but not a\bin2, where it is 2.
bool UpdateJournal::Covered(const std::wstring& key) const {
  for (const std::wstring& folder : m_folders) {
    if (key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == L'\\')
      return true;
    if (key == folder) return true;
  }
  return false;
}

bool UpdateJournal::NoteFolder(const std::wstring& path) {
  CLockGuard guard(&m_lock);
  const std::wstring key = PathKey(path);
  if (Covered(key)) return true;
  if (!Record(kAddedFolder, path)) return false;
  // Listed only after the record is written, so a failed write does not make later paths count as
  // covered.
  m_folders.push_back(key);
  return true;
}

bool UpdateJournal::NoteAddedFile(const std::wstring& path) {
  CLockGuard guard(&m_lock);
  return Covered(PathKey(path)) || Record(kAddedFile, path);
}

std::wstring UpdateJournal::StagePath() {
  return m_install + L"\\" + kNewFilesName + L"\\" + std::to_wstring(++m_staged);
}

std::wstring UpdateJournal::AsidePath(const std::wstring& path) const {
  // The path must begin with m_install: for D:\App, D:\App\bin\a.dll keeps \bin\a.dll and becomes
  // D:\App\OXSetup.old\bin\a.dll.
  const std::wstring aside = m_install + L"\\" + kOldFilesName + path.substr(m_install.size());
  return aside.size() < MAX_PATH ? aside : std::wstring();
}

bool UpdateJournal::Commit() {
  CLockGuard guard(&m_lock);
  return Record(kCommitted, std::wstring());
}

// Written and flushed before what it records is done: a kill or a power loss after it
// finds the record.
bool UpdateJournal::Record(char kind, const std::wstring& path) {
  if (!m_journal.IsValid()) return false;
  // The + 1 drops the backslash after the install folder. Commit's empty path skips substr, which
  // would throw for a start past the end.
  const std::string line = JournalRecord(kind, path.empty() ? path : path.substr(m_install.size() + 1));
  DWORD written = 0;
  return WriteFile(m_journal.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
         written == line.size() && FlushFileBuffers(m_journal.Get());
}
