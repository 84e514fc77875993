#include "install/extract/block_worker.h"

#include <utility>

BlockWorker::BlockWorker(const CSzArEx& db, HANDLE archive, std::wstring destination, BlockClaims& claims,
                         size_t number, UpdateJournal* journal)
    : m_db(db),
      m_archive(archive),
      m_destination(std::move(destination)),
      m_claims(claims),
      m_number(number),
      m_journal(journal) {}

BlockWorker::~BlockWorker() {
  Stop();
}

bool BlockWorker::Begin() {
  m_changed.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  m_asked.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  return m_changed.IsValid() && m_asked.IsValid() && Start("blocks", nullptr) == S_OK;
}

DWORD BlockWorker::Run(void*) {
  ArchiveLook look(m_archive);
  if (look.Init() == SZ_OK) {
    FolderStream stream(m_db, look.Stream());
    EntryLog log(true);
    EntryWriter writer(m_db, look, stream, m_destination, log, m_journal);
    writer.SetStopCheck([this] { return StopSignalled(); });
    UInt32 folder = 0;
    while (!StopSignalled() && m_claims.TakeNext(m_number, &folder)) {
      if (!WriteBlock(folder, stream, writer, log)) {
        m_claims.Failed();
        break;
      }
    }
  }
  Publish(std::nullopt);
  return 0;
}

bool BlockWorker::WriteBlock(UInt32 folder, FolderStream& stream, EntryWriter& writer, EntryLog& log) {
  const std::vector<UInt32>& entries = m_claims.Entries(folder);
  for (size_t k = 0; k < entries.size(); ++k) {
    if (StopSignalled()) return false;
    const bool turn = m_waitedFor.load() == folder || (!RoomAhead(entries[k]) && WaitForTurn(folder));
    if (StopSignalled()) return false;
    if (turn && m_pipe.Open(StopEvent())) {
      Publish(Written{entries[k], SZ_OK, {}, {}, true});
      return Feed(folder, stream, k);
    }
    Written written{entries[k], SZ_OK, {}, {}, false};
    written.res = writer.Write(entries[k], &written.created);
    written.lines = log.TakeLines();
    const bool failed = written.res != SZ_OK;
    Publish(std::move(written));
    if (failed) return false;
  }
  return true;
}

bool BlockWorker::RoomAhead(UInt32 index) const {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(m_destination.c_str(), &available, nullptr, nullptr)) return true;
  return available.QuadPart >= m_claims.BytesThrough(index);
}

bool BlockWorker::WaitForTurn(UInt32 folder) {
  const HANDLE waits[] = {m_asked.Get(), StopEvent()};
  while (m_waitedFor.load() != folder) {
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return false;
  }
  return true;
}

bool BlockWorker::Feed(UInt32 folder, FolderStream& stream, size_t k) {
  const std::vector<UInt32>& entries = m_claims.Entries(folder);
  bool fed = true;
  for (; k < entries.size() && fed; ++k) fed = !StopSignalled() && FeedFile(stream, entries[k]);
  m_pipe.End();
  return fed;
}

bool BlockWorker::FeedFile(FolderStream& stream, UInt32 index) {
  const UInt32 folder = m_db.FileToFolder[index];
  UInt64 offset = OffsetInBlock(m_db, index);
  SRes res = stream.Seek(folder, offset);
  if (res != SZ_OK) {
    m_pipe.PutSeekFailure(folder, res);
    return false;
  }
  UInt64 left = SzArEx_GetFileSize(&m_db, index);
  // An empty file is handed over as an empty piece, so that it is found where it lies.
  if (left == 0) return m_pipe.Put(folder, offset, nullptr, 0);
  while (left > 0) {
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

SRes BlockWorker::Take(UInt32 index, EntryWriter& writer, bool* piped) {
  m_waitedFor.store(m_db.FileToFolder[index]);
  SetEvent(m_asked.Get());
  Written written;
  // The worker writes and hands over its entries in archive order, the order they are taken in.
  if (!NextWritten(&written) || written.index != index) return SZ_ERROR_FAIL;
  if (written.handedOver) {
    *piped = true;
    writer.UseBlockBytes(m_pipe);
    return writer.Write(index);
  }
  EntryLog::WriteLines(written.lines);
  return written.res;
}

std::vector<CreatedByEntry> BlockWorker::Untaken() {
  std::vector<CreatedByEntry> created;
  CLockGuard guard(&m_lock);
  for (Written& entry : m_written) created.push_back(std::move(entry.created));
  m_written.clear();
  return created;
}
