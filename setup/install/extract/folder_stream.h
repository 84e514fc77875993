// One solid block (7z folder) decoded front to back, a piece at a time, so that its files
// can be written while the block is still being decoded. Only the coder chains the payload
// is packed with are decoded this way: LZMA2 alone, and LZMA2 behind the x86 branch filter
// (BCJ). Memory is the LZMA2 dictionary (no larger than the block) and one piece, instead
// of the whole decoded block.
#pragma once

#include <cstdlib>
#include <memory>

#include "install/extract/block_bytes.h"
#include "win32/api.h"
#include "lzma/sdk.h"

class FolderStream : public BlockBytes {
 public:
  // Reads the archive `db` describes through `in`; both must outlive the stream.
  FolderStream(const CSzArEx& db, ILookInStreamPtr in);
  ~FolderStream() override;
  FolderStream(const FolderStream&) = delete;
  FolderStream& operator=(const FolderStream&) = delete;

  // Whether the block's coders form a chain this class decodes (anything else goes through
  // the SDK's whole-block decoder).
  static bool Decodes(const CSzArEx& db, UInt32 folderIndex);

  // A block other than the one being read starts decoding from its first byte, with the
  // look stream positioned at its packed stream.
  SRes Seek(UInt32 folder, UInt64 offset) override;

  // The block's last bytes are given only once its packed stream has been found to end
  // there and its CRC, when the archive stores one, matched.
  SRes Read(size_t wanted, const Byte** data, size_t* size) override;

 private:
  struct Free {
    void operator()(Byte* p) const { std::free(p); }
  };
  // The dictionary comes from VirtualAlloc: the decoder reaches all over it, and the
  // Windows layer backs big allocations with huge pages, which spares the decoder most
  // address-translation misses.
  struct VirtualFreeDeleter {
    void operator()(Byte* p) const { VirtualFree(p, 0, MEM_RELEASE); }
  };

  SRes Start(UInt32 folderIndex);
  void FreeDecoder();
  SRes Refill();
  SRes Decode(size_t room);
  void Reset();

  const CSzArEx& m_db;
  ILookInStreamPtr m_in;
  CLzma2Dec m_decoder;
  std::unique_ptr<Byte, VirtualFreeDeleter> m_dictionary;
  size_t m_dictionarySize = 0;
  std::unique_ptr<Byte, Free> m_piece;
  UInt32 m_folder = 0xFFFFFFFF;
  bool m_branchFilter = false;
  UInt32 m_filterState = 0;
  bool m_hasCrc = false;
  UInt32 m_expectedCrc = 0;
  UInt32 m_crc = 0;
  UInt64 m_packLeft = 0;
  UInt64 m_unpackSize = 0;
  UInt64 m_decoded = 0;     // bytes the LZMA2 decoder has produced
  UInt64 m_pieceStart = 0;  // offset in the block of the piece's first byte
  size_t m_filled = 0;      // decoded bytes in the piece
  size_t m_ready = 0;       // of them, filtered and checked, ready to be given
  size_t m_given = 0;       // of them, given by Read
  UInt64 m_position = 0;    // bytes of the block given by Read
};
