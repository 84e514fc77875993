// A second thread that writes the files of the later solid blocks while the extraction's own
// thread writes those of the first: each block is an independent stream, decoded here
// through its own dictionary and read position. Everything others see stays in archive
// order: the worker logs nothing itself; the extraction's thread takes each of its entries
// in turn (Take), waiting for it when needed, and writes its log lines then.
//
// Call order: Begin once the entries before the first file with data are done; Take for
// each entry the worker Owns, in archive order; Finish before the archive is closed. After a
// failure the worker writes nothing more.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "install/entry_writer.h"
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
  // Waits until entry `index` is written (or failed), writes its log lines on the calling
  // thread and gives its result: true. False when the worker ended without writing it (it
  // could not set up its reading): the caller writes it, and every later one, itself.
  bool Take(UInt32 index, SRes* res);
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
  };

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

  CLockCS m_lock;  // guards the two below
  std::deque<Written> m_written;
  bool m_ended = false;
  ScopedHandle m_changed;  // auto-reset: the worker published an entry or ended
};
