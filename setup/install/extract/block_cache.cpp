#include "install/extract/block_cache.h"

#include "install/extract/folder_stream.h"

BlockCache::~BlockCache() {
  if (m_base != nullptr) VirtualFree(m_base, 0, MEM_RELEASE);
}

void* BlockCache::Alloc(ISzAllocPtr p, size_t size) {
  const BlockCache* self = reinterpret_cast<const Memory*>(p)->owner;
  if (size == 0 || size > self->m_reserved) return nullptr;
  return VirtualAlloc(self->m_base, size, MEM_COMMIT, PAGE_READWRITE);
}

// A failure shows as the SDK's out-of-memory code when a block is decoded.
void BlockCache::Reserve() {
  m_reserveTried = true;
  UInt64 largest = 0;
  for (UInt32 i = 0; i < m_db.db.NumFolders; ++i) {
    if (FolderStream::Decodes(m_db, i)) continue;
    const UInt64 size = SzAr_GetFolderUnpackSize(&m_db.db, i);
    if (size > largest) largest = size;
  }
  if (largest == 0 || largest != static_cast<size_t>(largest)) return;
  m_base = VirtualAlloc(nullptr, static_cast<size_t>(largest), MEM_RESERVE, PAGE_NOACCESS);
  m_reserved = m_base != nullptr ? static_cast<size_t>(largest) : 0;
}

SRes BlockCache::File(ILookInStreamPtr in, UInt32 index, const Byte** data, size_t* size) {
  if (!m_reserveTried) Reserve();
  size_t offset = 0;
  *size = 0;
  const SRes res = SzArEx_Extract(&m_db, in, index, &m_blockIndex, &m_outBuffer, &m_outBufferSize, &offset, size,
                                  &m_memory.vt, &g_szAlloc);
  *data = m_outBuffer + offset;
  return res;
}
