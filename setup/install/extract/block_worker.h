// A second thread that writes the files of the later solid blocks while the extraction's own
// thread writes those of the first: each block is an independent stream, decoded here
// through its own dictionary and read position. Everything others see stays in archive
// order: the worker logs nothing itself; the extraction's thread takes each of its entries
// in turn (Take), waiting for it when needed, and writes its log lines then.
//
// Once the extraction's thread has nothing left to do but wait, the worker stops writing at
// its next entry and only decodes, handing the bytes over (BlockPipe): the extraction's
// thread writes the rest from them, so that writing no longer holds up decoding.
//
// Call order: Begin once the entries before the first file with data are done; Take for
// each entry the worker Owns, in archive order; Finish before the archive is closed. After a
// failure the worker writes nothing more.
#pragma once

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "install/extract/block_pipe.h"
#include "install/extract/entry_writer.h"
#include "install/extract/folder_stream.h"
#include "lzma/sdk.h"
#include "support/base_thread.h"
#include "support/lock_cs.h"
#include "support/scoped_handle.h"

class BlockWorker : public CBaseThread {
 public:
  // The worker takes the files of every block after `firstFolder` that FolderStream
  // decodes. The database and the archive handle must outlive it.
  BlockWorker(const CSzArEx& db, HANDLE archive, std::wstring destination, UInt32 firstFolder);
  ~BlockWorker() override;

  // Whether there is anything for a worker to do.
  bool HasWork() const { return !m_entries.empty(); }
  // Starts the thread; false when it could not be started (the caller writes every entry).
  bool Begin();
  // True for the entries the started worker writes.
  bool Owns(UInt32 index) const;
  // Entry `index`'s result. Written by the worker: once it is, its log lines are written on
  // the calling thread. From the entry the worker handed over on, `writer` (the calling
  // thread's) writes it from the worker's decoded bytes; when the worker could not set up
  // its reading, `writer` writes it decoding itself.
  SRes Take(UInt32 index, EntryWriter& writer);
  // Stops the worker (a file it is writing is given up and deleted) and waits for it. Then
  // removes what it made for entries that were not taken, newest first: the files it created
  // and the folders it created, except folders listed as entries before `next`, the first
  // entry the caller did not handle. Files it overwrote stay, whole. The destructor stops
  // the worker too, removing nothing.
  void Finish(UInt32 next);

 protected:
  DWORD Run(void* param) override;

 private:
  struct Written {
    UInt32 index = 0;
    SRes res = SZ_OK;
    std::vector<std::wstring> lines;
    CreatedByEntry created;
    bool handedOver = false;  // not written: from this entry on the bytes come through m_pipe
  };

  // Decodes the files of m_entries from `first` on into the pipe, then ends it.
  void Feed(FolderStream& stream, size_t first);
  // Hands one file's bytes over; false when that failed or the worker was stopped.
  bool FeedFile(FolderStream& stream, UInt32 index);

  // The worker's next written entry, once there is one; false when it ended without.
  bool NextWritten(Written* written);
  // Hands a written entry over, or (none) tells that the worker ended.
  void Publish(std::optional<Written> written);

  bool ListedBefore(const std::wstring& folder, UInt32 next) const;

  const CSzArEx& m_db;
  HANDLE m_archive;
  std::wstring m_destination;
  std::vector<bool> m_blocks;     // by block: written by the worker
  std::vector<UInt32> m_entries;  // the worker's, in archive order
  bool m_started = false;
  bool m_handedOver = false;           // the calling thread's: it writes from the pipe
  std::atomic<bool> m_waitedFor{false};  // the calling thread waits in Take
  BlockPipe m_pipe;

  CLockCS m_lock;  // guards the two below
  std::deque<Written> m_written;
  bool m_ended = false;
  ScopedHandle m_changed;  // auto-reset: the worker published an entry or ended
};
