#include "install/extract/block_worker.h"

#include <utility>

#include "install/extract/entry_name.h"
#include "support/folder_helpers.h"

BlockWorker::BlockWorker(const CSzArEx& db, HANDLE archive, std::wstring destination, UInt32 firstFolder)
    : m_db(db), m_archive(archive), m_destination(std::move(destination)), m_blocks(db.db.NumFolders, false) {
  for (UInt32 folder = firstFolder + 1; folder < db.db.NumFolders; ++folder)
    m_blocks[folder] = FolderStream::Decodes(db, folder);
  for (UInt32 i = 0; i < db.NumFiles; ++i) {
    const UInt32 folder = db.FileToFolder[i];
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
  FolderStream stream(m_db, look.Stream());
  EntryLog log(true);
  EntryWriter writer(m_db, look, stream, m_destination, log);
  writer.SetStopCheck([this] { return StopSignalled(); });
  for (size_t k = 0; k < m_entries.size(); ++k) {
    if (StopSignalled()) break;
    if (m_waitedFor.load() && m_pipe.Open(StopEvent())) {
      Publish(Written{m_entries[k], SZ_OK, {}, {}, true});
      Feed(stream, k);
      break;
    }
    Written written{m_entries[k], SZ_OK, {}, {}, false};
    written.res = writer.Write(m_entries[k], &written.created);
    written.lines = log.TakeLines();
    const bool failed = written.res != SZ_OK;
    Publish(std::move(written));
    if (failed) break;
  }
  Publish(std::nullopt);
  return 0;
}

void BlockWorker::Feed(FolderStream& stream, size_t first) {
  for (size_t k = first; k < m_entries.size() && !StopSignalled(); ++k) {
    if (!FeedFile(stream, m_entries[k])) break;
  }
  m_pipe.End();
}

bool BlockWorker::FeedFile(FolderStream& stream, UInt32 index) {
  const UInt32 folder = m_db.FileToFolder[index];
  UInt64 offset = OffsetInBlock(m_db, index);
  SRes res = stream.Seek(folder, offset);
  if (res != SZ_OK) {
    m_pipe.PutSeekFailure(folder, res);
    return false;
  }
  for (UInt64 left = SzArEx_GetFileSize(&m_db, index); left > 0;) {
    const Byte* data = nullptr;
    size_t size = 0;
    res = stream.Read(left < BlockPipe::kPieceSize ? static_cast<size_t>(left) : BlockPipe::kPieceSize, &data, &size);
    if (res != SZ_OK) {
      m_pipe.PutReadFailure(folder, offset, res);
      return false;
    }
    if (!m_pipe.Put(folder, offset, data, size)) return false;
    left -= size;
    offset += size;
  }
  return true;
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
  for (;;) {
    {
      CLockGuard guard(&m_lock);
      if (!m_written.empty()) {
        *written = std::move(m_written.front());
        m_written.pop_front();
        return true;
      }
      if (m_ended) return false;
    }
    WaitForSingleObject(m_changed.Get(), INFINITE);
  }
}

SRes BlockWorker::Take(UInt32 index, EntryWriter& writer) {
  if (m_handedOver) return writer.Write(index);
  m_waitedFor.store(true);
  Written written;
  if (!NextWritten(&written)) return writer.Write(index);
  // The worker hands over and writes its entries in archive order, the order they are taken in.
  if (written.index != index) return SZ_ERROR_FAIL;
  if (written.handedOver) {
    m_handedOver = true;
    writer.UseBlockBytes(m_pipe);
    return writer.Write(index);
  }
  EntryLog::WriteLines(written.lines);
  return written.res;
}

void BlockWorker::Finish(UInt32 next) {
  if (!m_started) return;
  Stop();
  m_started = false;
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
