#include "install/extract/block_pipe.h"

#include <cstring>
#include <new>
#include <utility>

bool BlockPipe::Open(HANDLE stop) {
  if (!m_ring.empty()) {
    CLockGuard guard(&m_lock);
    m_filled = m_next = m_head = m_given = 0;
    m_ended = m_holding = false;
    return true;
  }
  m_published.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  m_freed.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!m_published.IsValid() || !m_freed.IsValid()) return false;
  std::vector<Piece> ring(kPieces);
  for (Piece& piece : ring) {
    piece.bytes.reset(new (std::nothrow) Byte[kPieceSize]);
    if (!piece.bytes) return false;
  }
  m_ring = std::move(ring);
  m_stop = stop;
  return true;
}

BlockPipe::Piece* BlockPipe::FreePiece() {
  for (;;) {
    {
      CLockGuard guard(&m_lock);
      if (m_filled < m_ring.size()) return &m_ring[m_next];
    }
    const HANDLE waits[] = {m_freed.Get(), m_stop};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return nullptr;
  }
}

void BlockPipe::Publish() {
  m_next = (m_next + 1) % m_ring.size();
  {
    CLockGuard guard(&m_lock);
    ++m_filled;
  }
  SetEvent(m_published.Get());
}

bool BlockPipe::Put(UInt32 folder, UInt64 offset, const Byte* data, size_t size) {
  return PutPiece(folder, offset, data, size, SZ_OK, false);
}

bool BlockPipe::PutSeekFailure(UInt32 folder, SRes res) {
  return PutPiece(folder, 0, nullptr, 0, res, true);
}

bool BlockPipe::PutReadFailure(UInt32 folder, UInt64 offset, SRes res) {
  return PutPiece(folder, offset, nullptr, 0, res, false);
}

bool BlockPipe::PutPiece(UInt32 folder, UInt64 offset, const Byte* data, size_t size, SRes res, bool seekFailed) {
  Piece* piece = FreePiece();
  if (piece == nullptr) return false;
  piece->folder = folder;
  piece->offset = offset;
  piece->size = size;
  piece->res = res;
  piece->seekFailed = seekFailed;
  if (size != 0) std::memcpy(piece->bytes.get(), data, size);
  Publish();
  return true;
}

void BlockPipe::End() {
  {
    CLockGuard guard(&m_lock);
    m_ended = true;
  }
  SetEvent(m_published.Get());
}

BlockPipe::Piece* BlockPipe::Head() {
  if (m_holding && m_ring[m_head].res == SZ_OK && m_given == m_ring[m_head].size) {
    {
      CLockGuard guard(&m_lock);
      --m_filled;
    }
    SetEvent(m_freed.Get());
    m_head = (m_head + 1) % m_ring.size();
    m_given = 0;
    m_holding = false;
  }
  while (!m_holding) {
    bool ended = false;
    {
      CLockGuard guard(&m_lock);
      m_holding = m_filled > 0;
      ended = m_ended;
    }
    if (!m_holding && ended) return nullptr;
    if (!m_holding) WaitForSingleObject(m_published.Get(), INFINITE);
  }
  return &m_ring[m_head];
}

SRes BlockPipe::Seek(UInt32 folder, UInt64 offset) {
  const Piece* piece = Head();
  if (piece == nullptr) return SZ_ERROR_FAIL;
  if (piece->seekFailed) return piece->res;
  return piece->folder == folder && piece->offset + m_given == offset ? SZ_OK : SZ_ERROR_FAIL;
}

SRes BlockPipe::Read(size_t wanted, const Byte** data, size_t* size) {
  *size = 0;
  const Piece* piece = Head();
  if (piece == nullptr) return SZ_ERROR_FAIL;
  if (piece->res != SZ_OK) return piece->res;
  const size_t count = wanted < piece->size - m_given ? wanted : piece->size - m_given;
  *data = piece->bytes.get() + m_given;
  *size = count;
  m_given += count;
  return SZ_OK;
}
