/*
 * Undoes an unfinished update and clears its bookkeeping. RollBackUpdate reads the journal first,
 * and only one that is trusted and lacks the closing record leads to a rollback. A Restorer then
 * puts the files below OXSetup.old back, removes the added entries the journal lists and sums up
 * its counters in one note. The bookkeeping goes last, because it holds the old files and the list
 * that a repeated rollback needs after a stop.
 */
#include "install/extract/update_rollback.h"

#include <algorithm>

#include "install/extract/entry_folders.h"
#include "install/extract/entry_log.h"
#include "install/extract/file_copy.h"
#include "install/extract/journal_records.h"
#include "install/extract/update_journal.h"
#include "support/file_links.h"
#include "support/find_handle.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/scoped_handle.h"

namespace {
// A journal is a few lines a file of the update: anything larger is not one of ours.
const LONGLONG kLargestJournal = 16 << 20;

// Untrusted is kept apart from None so that the caller can leave a note; neither leads to a
// rollback.
enum class Journal { None, Untrusted, Read };

// Fills *text only when the file was read whole. A journal still open in UpdateJournal shares
// nothing, so opening it here fails and it comes out Untrusted: close it before a rollback.
Journal ReadJournalFile(const std::wstring& path, JournalText* text) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Journal::None;
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) return Journal::Untrusted;
  const ScopedHandle file(OpenOwnFile(path.c_str()));
  LARGE_INTEGER size{};
  // Checked before the buffer is allocated. The limit of 16 << 20 is 16,777,216 bytes, so the size
  // also fits the DWORD cast below.
  if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestJournal)
    return Journal::Untrusted;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size()))
    return Journal::Untrusted;
  *text = ReadJournal(bytes);
  return text->trusted ? Journal::Read : Journal::Untrusted;
}

// Removes the journal and both folders.
void RemoveBookkeeping(const std::wstring& install) {
  // The journal goes first: if a stop follows, the next run finds none and clears the folders
  // without a rollback.
  for (const wchar_t* name : {kJournalName, kOldFilesName, kNewFilesName}) RemoveWhatIsAt((install + L"\\" + name).c_str());
}

// Puts the old files of an update back, from where they were set aside.
class Restorer {
 public:
  Restorer(const std::wstring& install, EntryLog& log) : m_install(install), m_targets(install, log) {}

  // Every file below `aside` (a folder of OXSetup.old) goes back to the same place below
  // `target`. Links found there are left for the bookkeeping's removal.
  void RestoreTree(const std::wstring& aside, const std::wstring& target) {
    const HeldFolder held(aside.c_str());
    if (held.GetState() != HeldFolder::Folder) return;
    // The folder is listed in full and the search closed before anything moves, so the moves
    // cannot disturb the listing.
    std::vector<std::pair<std::wstring, DWORD>> entries;
    {
      WIN32_FIND_DATAW entry = {};
      FindHandle find(FindFirstFileW((aside + L"\\*.*").c_str(), &entry));
      if (find.Get() == INVALID_HANDLE_VALUE) return;
      do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") entries.emplace_back(name, entry.dwFileAttributes);
      } while (FindNextFileW(find.Get(), &entry));
    }
    for (const auto& [name, attributes] : entries) {
      // Tested before the directory bit, since a junction carries both and must not be walked
      // into.
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RestoreTree(aside + L"\\" + name, target + L"\\" + name);
      } else if (RestoreFile(aside + L"\\" + name, target + L"\\" + name)) {
        ++m_restored;
      } else {
        ++m_failed;
      }
    }
  }

  // Removes what the journal says the update added, newest first.
  void RemoveAdded(const std::vector<JournalEntry>& entries) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      const std::wstring path = m_install + L"\\" + entry->path;
      if (!m_targets.HoldExisting(path.substr(0, path.find_last_of(L'\\')))) continue;
      const DWORD attributes = GetFileAttributesW(path.c_str());
      // Records are written before the work they name, so an entry may stand for something that
      // was never made.
      if (attributes == INVALID_FILE_ATTRIBUTES) continue;
      if (entry->kind == kAddedFolder) {
        // Counts the recorded folder once, whatever it held: paths below it have no records of
        // their own once it is noted.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && DeleteFolder(path.c_str(), DeleteAll)) ++m_folders;
      } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveLink(path.c_str());
      } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && DeleteFileForce(path.c_str())) {
        ++m_files;
      }
    }
  }

  std::wstring Summary() const {
    std::wstring line = L"~~~Update rolled back: " + std::to_wstring(m_restored) + L" old files restored, " +
                        std::to_wstring(m_files) + L" added files and " + std::to_wstring(m_folders) +
                        L" added folders removed";
    if (m_failed > 0) line += L", " + std::to_wstring(m_failed) + L" old files could not be restored";
    return line;
  }

 private:
  // The old file at `aside` takes its place at `target` again: the file there goes (or, when
  // another program keeps it from going, is written over).
  bool RestoreFile(const std::wstring& aside, const std::wstring& target) {
    if (!m_targets.Hold(target.substr(0, target.find_last_of(L'\\')))) return false;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveLink(target.c_str());
      } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder standing where the old file was is kept, and the old file counts as failed.
        return false;
      } else if (!DeleteFileForce(target.c_str())) {
        return WriteBack(aside, target);
      }
    }
    // Flags 0 neither replace an existing file nor copy across volumes, so the target has to be
    // cleared above.
    return MoveFileExW(aside.c_str(), target.c_str(), 0) != FALSE;
  }

  // Copies the old contents into the existing file, for a target that could not be deleted. The
  // source is opened and its attributes read before the target is touched; the copy set aside
  // stays until the bookkeeping is removed.
  static bool WriteBack(const std::wstring& aside, const std::wstring& target) {
    const ScopedHandle from(OpenOwnFile(aside.c_str()));
    const DWORD attributes = GetFileAttributesW(aside.c_str());
    if (!from.IsValid() || attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A read-only file would refuse to be opened for writing.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
      const ScopedHandle to(OpenToWriteOver(target.c_str()));
      if (!to.IsValid() || !CopyOver(from.Get(), to.Get())) return false;
    }
    // Set once the handle is closed, as copying the contents does not bring the old attributes
    // along.
    SetFileAttributesW(target.c_str(), attributes);
    return true;
  }

  std::wstring m_install;
  EntryFolders m_targets;
  unsigned m_restored = 0;
  unsigned m_failed = 0;
  unsigned m_files = 0;
  unsigned m_folders = 0;
};
}  // namespace

bool RollBackUpdate(const std::wstring& installFolder, std::vector<std::wstring>* notes) {
  const std::wstring journal = installFolder + L"\\" + kJournalName;
  JournalText text;
  switch (ReadJournalFile(journal, &text)) {
    case Journal::None:
      RemoveBookkeeping(installFolder);  // what a run stopped before its journal left
      return false;
    case Journal::Untrusted:
      notes->push_back(L"~~~The update journal cannot be trusted, it is removed and not followed: " + journal);
      RemoveBookkeeping(installFolder);
      return false;
    case Journal::Read:
      break;
  }
  // The update was completed: its files stay, and only the bookkeeping goes.
  if (text.committed) {
    RemoveBookkeeping(installFolder);
    return false;
  }
  {
    // The block destroys the restorer, and m_targets with it, before the bookkeeping is removed.
    EntryLog log(false);
    Restorer restorer(installFolder, log);
    restorer.RestoreTree(installFolder + L"\\" + kOldFilesName, installFolder);
    restorer.RemoveAdded(text.entries);
    notes->push_back(restorer.Summary());
  }
  RemoveBookkeeping(installFolder);
  return true;
}
