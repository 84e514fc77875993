// Decoded bytes handed from a thread that decodes ahead (the producer) to the thread that
// writes the files (the consumer), through a ring of a few pieces: the producer waits while
// every piece is full, the consumer while none is. What the producer could not decode is
// handed over in its place, as a failure, so that the consumer meets it at the same file,
// and at the same step of that file, as it would decoding itself.
#pragma once

#include <memory>
#include <vector>

#include "install/extract/block_bytes.h"
#include "support/lock_cs.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

class BlockPipe : public BlockBytes {
 public:
  // The most bytes one Put hands over, and the pieces the ring holds (4 MiB: enough for the
  // producer to run on while the consumer waits for the drive).
  static constexpr size_t kPieceSize = 1 << 18;
  static constexpr size_t kPieces = 16;

  BlockPipe() = default;
  BlockPipe(const BlockPipe&) = delete;
  BlockPipe& operator=(const BlockPipe&) = delete;

  // Producer, before anything else: gets the ring's memory and events, false when they
  // cannot be had. Its waits end when `stop` is signalled. Opening again, once the consumer
  // has read all that came before (it asked for more only then), starts the ring afresh.
  bool Open(HANDLE stop);
  // Producer: copies `size` bytes (0 to kPieceSize; 0 for an empty file) of block `folder`
  // from `offset` on into the ring, waiting for a free piece. False when the stop came first.
  bool Put(UInt32 folder, UInt64 offset, const Byte* data, size_t size);
  // Producer: readying block `folder` failed with `res`; the consumer's Seek fails so.
  bool PutSeekFailure(UInt32 folder, SRes res);
  // Producer: decoding block `folder` at `offset` failed with `res`; the consumer's Read
  // there fails so.
  bool PutReadFailure(UInt32 folder, UInt64 offset, SRes res);
  // Producer, last: nothing more comes. A consumer that reads past what came fails with
  // SZ_ERROR_FAIL instead of waiting.
  void End();

  SRes Seek(UInt32 folder, UInt64 offset) override;
  SRes Read(size_t wanted, const Byte** data, size_t* size) override;

 private:
  struct Piece {
    UInt32 folder = 0;
    UInt64 offset = 0;
    size_t size = 0;
    SRes res = SZ_OK;
    bool seekFailed = false;
    std::unique_ptr<Byte[]> bytes;
  };

  bool PutPiece(UInt32 folder, UInt64 offset, const Byte* data, size_t size, SRes res, bool seekFailed);
  // Producer: the piece to fill next, once one is free; null when the stop came first.
  Piece* FreePiece();
  // Producer: hands the piece FreePiece gave over.
  void Publish();
  // Consumer: the piece to read, waiting for it (the one being read while it has bytes left
  // or holds a failure); null when the producer ended without one.
  Piece* Head();

  std::vector<Piece> m_ring;
  HANDLE m_stop = nullptr;
  CLockCS m_lock;        // guards the two below
  size_t m_filled = 0;   // pieces handed over and not yet read to their end
  bool m_ended = false;
  ScopedHandle m_published;  // auto-reset: the producer handed a piece over
  ScopedHandle m_freed;      // auto-reset: the consumer gave a piece back
  size_t m_next = 0;    // producer: the piece it fills next
  size_t m_head = 0;    // consumer: the piece it reads
  size_t m_given = 0;   // consumer: bytes of m_head given
  bool m_holding = false;  // consumer: m_head was taken and not given back
};
