/*
 * Replaces files in two steps: CreateStaged checks the target and opens a new file for the bytes,
 * and once the caller has written and closed it, Place gives it the target's name. Place first
 * notes an added file in the journal, or moves or copies an old one to its aside path. The old
 * file's attributes pass from the first step to the second in m_oldAttributes, so both calls for
 * one target must be made before the next target's.
 */
#include "install/extract/file_placer.h"

#include "install/extract/file_copy.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "support/scoped_handle.h"

FilePlacer::FilePlacer(UpdateJournal& journal, EntryLog& log)
    : m_journal(journal), m_log(log), m_aside(journal.InstallFolder() + L"\\" + kOldFilesName, log) {}

// Returns false in every case, so that callers can log and fail in one expression.
bool FilePlacer::Failed(const std::wstring& target) {
  m_log.Write(L"fssNewFile.good() Error, szFileAbsFullName = %s", target.c_str());
  return false;
}

HANDLE FilePlacer::CreateStaged(const std::wstring& target, bool* existed, std::wstring* staged) {
  *existed = false;
  m_oldAttributes = GetFileAttributesW(target.c_str());
  if (m_oldAttributes != INVALID_FILE_ATTRIBUTES && (m_oldAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    m_log.Write(L"Link removed, a file is extracted in its place: %s", target.c_str());
    RemoveLink(target.c_str());
    // From here the target counts as absent, so *existed stays false and Place treats the file as
    // an added one.
    m_oldAttributes = INVALID_FILE_ATTRIBUTES;
  }
  if (m_oldAttributes != INVALID_FILE_ATTRIBUTES) {
    // Opened for writing only to learn that it could be written, as it would be in place.
    ScopedHandle old(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (old.IsValid() && OpenedThroughLink(old.Get(), target.c_str())) {
      m_log.Write(L"Output refused, it is reached through a link: %s", target.c_str());
      old.Reset();
    }
    if (!old.IsValid()) {
      Failed(target);
      return INVALID_HANDLE_VALUE;
    }
    *existed = true;
  }
  *staged = m_journal.StagePath();
  // CREATE_NEW fails on a name already taken, so no existing file is overwritten.
  HANDLE file = CreateFileW(staged->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) Failed(target);
  return file;
}

bool FilePlacer::Place(const std::wstring& staged, const std::wstring& target, bool existed, bool attributesDefined) {
  if (!existed) {
    // The move runs only if the note succeeded, so no added file is placed without one. With no
    // replace flag, the move fails if something has taken the name meanwhile.
    if (!m_journal.NoteAddedFile(target) || !MoveFileExW(staged.c_str(), target.c_str(), 0)) return Failed(target);
    return true;
  }
  if (!attributesDefined) SetFileAttributesW(staged.c_str(), m_oldAttributes);
  const std::wstring aside = m_journal.AsidePath(target);
  if (aside.empty()) return Failed(target);
  // Set aside once: a name the payload holds twice finds this update's own file there.
  if (GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (DeleteFileForce(target.c_str()))
      return MoveFileExW(staged.c_str(), target.c_str(), 0) != FALSE || Failed(target);
    return WriteOver(staged, target) || Failed(target);
  }
  if (!m_aside.Hold(aside.substr(0, aside.find_last_of(L'\\')))) return Failed(target);
  if (MoveFileExW(target.c_str(), aside.c_str(), 0))
    return MoveFileExW(staged.c_str(), target.c_str(), 0) != FALSE || Failed(target);
  // Only a sharing violation leads on to copying; after any other error the old file is still at
  // target. GetLastError has to follow the move directly, before another call changes it.
  if (GetLastError() != ERROR_SHARING_VIOLATION) return Failed(target);
  return (CopyAside(target, aside) && WriteOver(staged, target)) || Failed(target);
}

// The old bytes go to a file of their own first and take the aside name only once whole and
// on the drive, so a rollback never writes a partial copy back.
bool FilePlacer::CopyAside(const std::wstring& target, const std::wstring& aside) {
  const std::wstring copy = m_journal.StagePath();
  {
    const ScopedHandle from(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const ScopedHandle to(CreateFileW(copy.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!from.IsValid() || !to.IsValid() || OpenedThroughLink(from.Get(), target.c_str()) ||
        !CopyOver(from.Get(), to.Get()) || !FlushFileBuffers(to.Get()))
      return false;
  }
  SetFileAttributesW(copy.c_str(), m_oldAttributes);
  // Both handles were closed at the end of the block above; the copy was opened with no sharing,
  // so it could not be renamed while still open.
  return MoveFileExW(copy.c_str(), aside.c_str(), 0) != FALSE;
}

bool FilePlacer::WriteOver(const std::wstring& staged, const std::wstring& target) {
  // Read before the staged file is deleted below, because copying bytes does not carry attributes
  // over.
  const DWORD attributes = GetFileAttributesW(staged.c_str());
  {
    const ScopedHandle from(OpenOwnFile(staged.c_str()));
    const ScopedHandle to(OpenToWriteOver(target.c_str()));
    if (!from.IsValid() || !to.IsValid() || !CopyOver(from.Get(), to.Get())) return false;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target.c_str(), attributes);
  DeleteFileForce(staged.c_str());
  return true;
}
