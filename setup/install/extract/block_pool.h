// The extraction's pool of decoding threads. With several threads and several solid blocks,
// the blocks that may be decoded ahead (BlocksAhead) are taken in turn by up to `threads`
// workers (BlockWorker), each block decoded through its own dictionary. The extraction's own
// thread still handles every entry in archive order (Write): it takes the entries a worker
// wrote, waiting where one is not yet written; it writes the rest of a block whose worker
// hands its bytes over once it would wait for it, and the blocks no worker takes (those
// that meet earlier entries, and those it reaches before any worker is free). The progress
// calls, the log lines and the outcome of a failure are those of one thread.
//
// Call order: Begin once the entries before the first file with data are done; Write for
// every entry, in archive order; Finish before the archive is closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "install/extract/block_bytes.h"
#include "install/extract/block_claims.h"
#include "install/extract/block_worker.h"
#include "install/extract/entry_writer.h"
#include "lzma/sdk.h"
#include "win32/api.h"

class BlockPool {
 public:
  // The extraction's thread decodes the blocks no worker takes through `own`. The database,
  // the archive handle and `own` must outlive the pool.
  // The workers record what they write in `journal` when one is given (EntryWriter).
  BlockPool(const CSzArEx& db, HANDLE archive, const std::wstring& destination, BlockBytes& own, UINT threads,
            UpdateJournal* journal);
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Starts the workers; those that cannot be started take nothing.
  void Begin();
  // Entry `index`, in its turn: written with `writer` (the extraction thread's), or taken
  // from the worker that wrote it. The result is Write's.
  SRes Write(UInt32 index, EntryWriter& writer);
  // Stops and waits for every worker. After a failure at entry `failed`, removes what they
  // made for entries not taken, as one thread would not have made it: the files they
  // created, and the folders they created that no entry before `failed` lies in or is, nor
  // the failed entry lies in. Files they overwrote stay, whole.
  void Finish(UInt32 failed);

 private:
  const CSzArEx& m_db;
  std::wstring m_destination;
  BlockBytes& m_own;
  BlockClaims m_claims;
  std::vector<std::unique_ptr<BlockWorker>> m_workers;
  size_t m_started = 0;            // of m_workers, those started
  UInt32 m_folder = 0xFFFFFFFF;    // the block of the last file with data handled
  size_t m_taker = BlockClaims::kExtraction;  // who took it
  bool m_piped = false;            // its bytes come from its worker's pipe
};
