// One thread of the extraction's pool (BlockPool): it takes blocks decoded ahead one at a
// time (BlockClaims) and writes their files, each block an independent stream decoded here
// through its own dictionary and read position. Everything others see stays in archive
// order: the worker logs nothing itself; the extraction's thread takes each of its entries
// in turn (Take), waiting for it when needed, and writes its log lines then.
//
// Once the extraction's thread would wait for an entry of the block the worker is on, the
// worker stops writing at its next entry and only decodes the rest of that block, handing
// the bytes over (BlockPipe): the extraction's thread writes them, so that writing no longer
// holds up decoding. Then the worker takes its next block. A worker writes a file ahead only
// while the drive has room for it and for every file listed before it; otherwise it waits
// for the extraction's thread and hands the bytes over, so that a drive that fills stops the
// extraction at the file one thread would stop at.
//
// Call order: Begin once the entries before the first file with data are done; Take for
// each entry of the worker's blocks, in archive order; Stop, then Untaken, before the
// archive is closed. After a failure the worker writes nothing more.
#pragma once

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "install/extract/block_claims.h"
#include "install/extract/block_pipe.h"
#include "install/extract/entry_writer.h"
#include "install/extract/folder_stream.h"
#include "lzma/sdk.h"
#include "support/base_thread.h"
#include "support/lock_cs.h"
#include "support/scoped_handle.h"

class BlockWorker : public CBaseThread {
 public:
  // The worker is thread `number` of the pool. The database, the archive handle and the
  // claims (and the journal, when given: EntryWriter) must outlive it.
  BlockWorker(const CSzArEx& db, HANDLE archive, std::wstring destination, BlockClaims& claims, size_t number,
              UpdateJournal* journal);
  ~BlockWorker() override;

  // Starts the thread; false when it could not be started (it then takes no block).
  bool Begin();
  // Entry `index`'s result, once the worker wrote it: its log lines are written on the
  // calling thread. From the entry the worker handed over on to the end of that block,
  // `writer` (the calling thread's) writes it from the worker's decoded bytes, and *piped
  // is set.
  SRes Take(UInt32 index, EntryWriter& writer, bool* piped);
  // What the worker made for entries that were not taken, oldest first (after Stop).
  std::vector<CreatedByEntry> Untaken();

 protected:
  DWORD Run(void* param) override;

 private:
  struct Written {
    UInt32 index = 0;
    SRes res = SZ_OK;
    std::vector<std::wstring> lines;
    CreatedByEntry created;
    bool handedOver = false;  // not written: from this entry on the block's bytes come through m_pipe
  };

  // Writes the files of `folder`, or from where the extraction's thread waits on hands
  // their bytes over; false after a failure or a stop.
  bool WriteBlock(UInt32 folder, FolderStream& stream, EntryWriter& writer, EntryLog& log);
  // Decodes the files of `folder` from its k-th on into the pipe, then ends it; false after
  // a failure or a stop.
  bool Feed(UInt32 folder, FolderStream& stream, size_t k);
  // Hands one file's bytes over; false when that failed or the worker was stopped.
  bool FeedFile(FolderStream& stream, UInt32 index);
  // Whether the drive has room for entry `index` and every file listed before it.
  bool RoomAhead(UInt32 index) const;
  // Waits until the extraction's thread waits for `folder`; false when stopped first.
  bool WaitForTurn(UInt32 folder);

  // The worker's next written entry, once there is one; false when it ended without.
  bool NextWritten(Written* written);
  // Hands a written entry over, or (none) tells that the worker ended.
  void Publish(std::optional<Written> written);

  const CSzArEx& m_db;
  HANDLE m_archive;
  std::wstring m_destination;
  BlockClaims& m_claims;
  size_t m_number;
  UpdateJournal* m_journal;
  std::atomic<UInt32> m_waitedFor{0xFFFFFFFF};  // the block the extraction's thread waits on
  ScopedHandle m_asked;                          // auto-reset: m_waitedFor was set
  BlockPipe m_pipe;

  CLockCS m_lock;  // guards the two below
  std::deque<Written> m_written;
  bool m_ended = false;
  ScopedHandle m_changed;  // auto-reset: the worker published an entry or ended
};
