// Blocks of coder chains that FolderStream does not decode go through the SDK's whole-block
// decoder (SzArEx_Extract): the block is decoded whole into memory and kept there across
// its files, until a file of another block is needed.
#pragma once

#include "lzma/sdk.h"
#include "win32/api.h"

class BlockCache {
 public:
  explicit BlockCache(const CSzArEx& db) : m_db(db) {}
  ~BlockCache();
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;

  // The bytes of file entry `index`, decoding its block when it is not the one kept; the
  // SDK's result code. *data stays valid until the next call.
  SRes File(ILookInStreamPtr in, UInt32 index, const Byte** data, size_t* size);

 private:
  // Memory for the decoded block (276 MiB for the larger block of the shipped payload, were
  // it decoded whole): one reservation the size of the largest such block, made on first
  // use, of which each block commits what it needs. Pages a smaller block used are taken
  // over by the next one instead of being handed back and zeroed anew.
  static void* Alloc(ISzAllocPtr p, size_t size);
  static void Free(ISzAllocPtr, void*) {}
  void Reserve();

  struct Memory {
    ISzAlloc vt;
    BlockCache* owner;
  };

  const CSzArEx& m_db;
  Memory m_memory{{Alloc, Free}, this};
  bool m_reserveTried = false;
  LPVOID m_base = nullptr;
  size_t m_reserved = 0;
  UInt32 m_blockIndex = 0xFFFFFFFF;
  Byte* m_outBuffer = nullptr;
  size_t m_outBufferSize = 0;
};
