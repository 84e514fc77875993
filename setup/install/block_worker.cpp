/*
 * Passes finished entries from the worker thread to the extraction's thread through one queue. Run
 * writes each chosen entry and publishes its result, log lines and created paths under m_lock;
 * Take pops them in the same order. An empty Publish marks the end, so a waiting Take cannot hang
 * once Run is over. Finish joins the thread first, then undoes what is still queued.
 */
#include "install/block_worker.h"

#include <utility>

#include "install/entry_name.h"
#include "install/folder_stream.h"
#include "support/folder_helpers.h"

BlockWorker::BlockWorker(const CSzArEx& db, HANDLE archive, std::wstring destination, UInt32 firstFolder)
    : m_db(db), m_archive(archive), m_destination(std::move(destination)), m_blocks(db.db.NumFolders, false) {
  for (UInt32 folder = firstFolder + 1; folder < db.db.NumFolders; ++folder)
    m_blocks[folder] = FolderStream::Decodes(db, folder);
  for (UInt32 i = 0; i < db.NumFiles; ++i) {
    const UInt32 folder = db.FileToFolder[i];
    // 0xFFFFFFFF marks an entry without packed data; it must be tested before it could index
    // m_blocks.
    if (folder != 0xFFFFFFFF && m_blocks[folder]) m_entries.push_back(i);
  }
}

BlockWorker::~BlockWorker() {
  Stop();
}

bool BlockWorker::Begin() {
  m_changed.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  m_started = m_changed.IsValid() && Start("blocks", nullptr) == S_OK;
  return m_started;
}

bool BlockWorker::Owns(UInt32 index) const {
  const UInt32 folder = m_db.FileToFolder[index];
  return m_started && folder != 0xFFFFFFFF && m_blocks[folder];
}

DWORD BlockWorker::Run(void*) {
  ArchiveLook look(m_archive);
  if (look.Init() != SZ_OK) {
    Publish(std::nullopt);
    return 0;
  }
  EntryLog log(true);
  EntryWriter writer(m_db, look, m_destination, log);
  writer.SetStopCheck([this] { return StopSignalled(); });
  for (UInt32 index : m_entries) {
    if (StopSignalled()) break;
    Written written{index, SZ_OK, {}, {}};
    written.res = writer.Write(index, &written.created);
    written.lines = log.TakeLines();
    const bool failed = written.res != SZ_OK;
    // A failed entry is published as well, so Take can return its error and Finish can remove what
    // it created.
    Publish(std::move(written));
    if (failed) break;
  }
  Publish(std::nullopt);
  return 0;
}

void BlockWorker::Publish(std::optional<Written> written) {
  {
    CLockGuard guard(&m_lock);
    if (written)
      m_written.push_back(std::move(*written));
    else
      m_ended = true;
  }
  SetEvent(m_changed.Get());
}

bool BlockWorker::NextWritten(Written* written) {
  // Several publishes may leave the auto-reset event signalled only once, so the queue is checked
  // before each wait, and a leftover signal merely causes one more check.
  for (;;) {
    {
      CLockGuard guard(&m_lock);
      if (!m_written.empty()) {
        *written = std::move(m_written.front());
        m_written.pop_front();
        return true;
      }
      // Tested after the queue, so entries published before the end are still delivered.
      if (m_ended) return false;
    }
    WaitForSingleObject(m_changed.Get(), INFINITE);
  }
}

bool BlockWorker::Take(UInt32 index, SRes* res) {
  Written written;
  if (!NextWritten(&written)) return false;
  EntryLog::WriteLines(written.lines);
  // The worker writes its entries in archive order, the same order they are taken in.
  *res = written.index == index ? written.res : SZ_ERROR_FAIL;
  return true;
}

void BlockWorker::Finish(UInt32 next) {
  if (!m_started) return;
  Stop();
  m_started = false;
  // Once Stop has returned no other thread touches the queue, so no lock is taken. Going backwards
  // removes a\b before a; RemoveDirectoryW leaves a folder that still holds something.
  for (auto entry = m_written.rbegin(); entry != m_written.rend(); ++entry) {
    if (!entry->created.file.empty()) DeleteFileForce(entry->created.file.c_str());
    const std::vector<std::wstring>& folders = entry->created.folders;
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
      if (!ListedBefore(*folder, next)) RemoveDirectoryW(folder->c_str());
    }
  }
  m_written.clear();
}

bool BlockWorker::ListedBefore(const std::wstring& folder, UInt32 next) const {
  for (UInt32 i = 0; i < next && i < m_db.NumFiles; ++i) {
    std::wstring path;
    if (SzArEx_IsDir(&m_db, i) && EntryOutputPath(m_destination.c_str(), ArchiveEntryName(m_db, i).c_str(), &path) &&
        path == folder)
      return true;
  }
  return false;
}
