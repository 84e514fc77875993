// The blocks a pool of threads decodes ahead (BlocksAhead), with their file entries, taken
// one at a time in archive order by whichever thread is free: a thread of the pool, or the
// extraction's own thread once it reaches a block no thread took yet.
#pragma once

#include <vector>

#include "lzma/sdk.h"
#include "support/lock_cs.h"

class BlockClaims {
 public:
  // Who took a block: a thread of the pool by its number, or one of these.
  static constexpr size_t kNobody = ~static_cast<size_t>(0);
  static constexpr size_t kExtraction = kNobody - 1;

  BlockClaims(const CSzArEx& db, const std::vector<bool>& ahead);
  BlockClaims(const BlockClaims&) = delete;
  BlockClaims& operator=(const BlockClaims&) = delete;

  size_t Count() const { return m_order.size(); }
  // Whether `folder` is one of the blocks decoded ahead.
  bool Ahead(UInt32 folder) const { return folder < m_entries.size() && !m_entries[folder].empty(); }
  // The file entries of a block decoded ahead, in archive order.
  const std::vector<UInt32>& Entries(UInt32 folder) const { return m_entries[folder]; }
  // The bytes of every file up to entry `index`, this one included.
  UInt64 BytesThrough(UInt32 index) const { return m_through[index]; }

  // A thread of the pool takes the next block no one took; false when none is left or a
  // thread of the pool failed (the extraction ends at that failure at the latest).
  bool TakeNext(size_t thread, UInt32* folder);
  // A thread of the pool failed in one of its blocks.
  void Failed();
  // The extraction's thread, at its first entry of `folder`: who took it. When no one did,
  // the extraction's thread takes it (and with it every block before it no one took).
  size_t Reach(UInt32 folder);

 private:
  std::vector<std::vector<UInt32>> m_entries;  // by block
  std::vector<UInt32> m_order;                 // the blocks decoded ahead, in archive order
  std::vector<UInt64> m_through;               // by entry
  CLockCS m_lock;                              // guards the three below
  size_t m_next = 0;                           // of m_order: the first no one took
  bool m_failed = false;
  std::vector<size_t> m_taker;                 // by block
};
