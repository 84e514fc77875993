#include "install/extract/folder_stream.h"

#include <cstring>

namespace {
const UInt32 kMethodLzma2 = 0x21;
const UInt32 kMethodBcj = 0x3030103;
// Decoded bytes per piece: small enough to stay in the processor's cache between decoding
// and writing.
const size_t kPieceSize = 1 << 18;
const size_t kLookAheadSize = 1 << 18;


// The folder's coder record, checked as the SDK's whole-block decoder checks it.
bool ParseFolder(const CSzAr& ar, UInt32 folderIndex, CSzFolder* folder) {
  CSzData record;
  record.Data = ar.CodersData + ar.FoCodersOffsets[folderIndex];
  record.Size = ar.FoCodersOffsets[folderIndex + 1] - ar.FoCodersOffsets[folderIndex];
  return SzGetNextFolderItem(folder, &record) == SZ_OK && record.Size == 0 &&
         folder->UnpackStream == ar.FoToMainUnpackSizeIndex[folderIndex];
}

UInt64 DictionarySize(Byte prop) {
  return prop >= 40 ? 0xFFFFFFFFu : static_cast<UInt64>(2 | (prop & 1)) << (prop / 2 + 11);
}
}  // namespace

FolderStream::FolderStream(const CSzArEx& db, ILookInStreamPtr in) : m_db(db), m_in(in) {
  Lzma2Dec_CONSTRUCT(&m_decoder)
}

FolderStream::~FolderStream() {
  Reset();
}

void FolderStream::Reset() {
  Lzma2Dec_FreeProbs(&m_decoder, &g_szAlloc);
  m_decoder.decoder.dic = nullptr;
  m_folder = 0xFFFFFFFF;
}

// Once a block is decoded to its end its last bytes wait in the piece: the dictionary and
// the decoder's state go at once, so that a thread whose block ended holds neither.
void FolderStream::FreeDecoder() {
  Lzma2Dec_FreeProbs(&m_decoder, &g_szAlloc);
  m_decoder.decoder.dic = nullptr;
  m_dictionary.reset();
  m_dictionarySize = 0;
}

bool FolderStream::Decodes(const CSzArEx& db, UInt32 folderIndex) {
  CSzFolder folder;
  if (!ParseFolder(db.db, folderIndex, &folder) || SzAr_GetFolderUnpackSize(&db.db, folderIndex) == 0) return false;
  const CSzCoderInfo& lzma2 = folder.Coders[0];
  if (lzma2.MethodID != kMethodLzma2 || lzma2.NumStreams != 1 || lzma2.PropsSize != 1 ||
      folder.NumPackStreams != 1 || folder.PackStreams[0] != 0)
    return false;
  if (folder.NumCoders == 1) return folder.NumBonds == 0;
  const CSzCoderInfo& filter = folder.Coders[1];
  return folder.NumCoders == 2 && filter.MethodID == kMethodBcj && filter.NumStreams == 1 && filter.PropsSize == 0 &&
         folder.NumBonds == 1 && folder.Bonds[0].InIndex == 1 && folder.Bonds[0].OutIndex == 0;
}

SRes FolderStream::Seek(UInt32 folder, UInt64 offset) {
  if (m_folder != folder) RINOK(Start(folder))
  return m_position == offset ? SZ_OK : SZ_ERROR_FAIL;
}

SRes FolderStream::Start(UInt32 folderIndex) {
  Reset();
  CSzFolder folder;
  if (!ParseFolder(m_db.db, folderIndex, &folder)) return SZ_ERROR_UNSUPPORTED;
  const Byte prop = m_db.db.CodersData[m_db.db.FoCodersOffsets[folderIndex] + folder.Coders[0].PropsOffset];
  RINOK(Lzma2Dec_AllocateProbs(&m_decoder, prop, &g_szAlloc))

  // The dictionary is a ring the decoder wraps around; a block smaller than the dictionary
  // never wraps, so the ring need not be larger than the block.
  m_unpackSize = SzAr_GetFolderUnpackSize(&m_db.db, folderIndex);
  const UInt64 dictionarySize = m_unpackSize < DictionarySize(prop) ? m_unpackSize : DictionarySize(prop);
  if (dictionarySize != static_cast<size_t>(dictionarySize)) return SZ_ERROR_MEM;
  if (m_dictionarySize < dictionarySize) {
    m_dictionary.reset();
    m_dictionary.reset(static_cast<Byte*>(
        VirtualAlloc(nullptr, static_cast<size_t>(dictionarySize), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)));
    m_dictionarySize = m_dictionary ? static_cast<size_t>(dictionarySize) : 0;
  }
  if (!m_piece) m_piece.reset(static_cast<Byte*>(std::malloc(kPieceSize)));
  if (!m_dictionary || !m_piece) return SZ_ERROR_MEM;
  m_decoder.decoder.dic = m_dictionary.get();
  m_decoder.decoder.dicBufSize = static_cast<SizeT>(dictionarySize);
  Lzma2Dec_Init(&m_decoder);

  const UInt64* pack = m_db.db.PackPositions + m_db.db.FoStartPackStreamIndex[folderIndex];
  RINOK(LookInStream_SeekTo(m_in, m_db.dataPos + pack[0]))
  m_packLeft = pack[1] - pack[0];
  m_branchFilter = folder.NumCoders == 2;
  m_filterState = Z7_BRANCH_CONV_ST_X86_STATE_INIT_VAL;
  m_hasCrc = SzBitWithVals_Check(&m_db.db.FolderCRCs, folderIndex);
  m_expectedCrc = m_hasCrc ? m_db.db.FolderCRCs.Vals[folderIndex] : 0;
  m_crc = CRC_INIT_VAL;
  m_decoded = m_pieceStart = m_position = 0;
  m_filled = m_ready = m_given = 0;
  m_folder = folderIndex;
  return SZ_OK;
}

SRes FolderStream::Read(size_t wanted, const Byte** data, size_t* size) {
  *size = 0;
  if (m_given == m_ready) {
    if (m_position == m_unpackSize) return SZ_ERROR_FAIL;
    RINOK(Refill())
  }
  const size_t count = wanted < m_ready - m_given ? wanted : m_ready - m_given;
  *data = m_piece.get() + m_given;
  *size = count;
  m_given += count;
  m_position += count;
  return SZ_OK;
}

// Decodes the next piece. The x86 filter cannot convert the last few bytes before it sees
// what follows them; they move to the front and are converted with the next piece.
SRes FolderStream::Refill() {
  Byte* piece = m_piece.get();
  const size_t tail = m_filled - m_ready;
  std::memmove(piece, piece + m_ready, tail);
  m_pieceStart += m_ready;
  m_filled = tail;
  m_ready = m_given = 0;

  RINOK(Decode(kPieceSize - m_filled))
  const bool last = m_decoded == m_unpackSize;
  if (last) FreeDecoder();
  m_ready = m_filled;
  if (m_branchFilter) {
    const Byte* converted = z7_BranchConvSt_X86_Dec(piece, m_filled, static_cast<UInt32>(m_pieceStart), &m_filterState);
    if (!last) m_ready = static_cast<size_t>(converted - piece);
  }
  if (m_hasCrc) {
    m_crc = CrcUpdate(m_crc, piece, m_ready);
    if (last && CRC_GET_DIGEST(m_crc) != m_expectedCrc) return SZ_ERROR_CRC;
  }
  return SZ_OK;
}

// Decodes into the piece until `room` bytes came or the block ended; the end of the block
// must be the end of the LZMA2 stream and of the packed stream, as in the SDK's decoder.
SRes FolderStream::Decode(size_t room) {
  for (;;) {
    const UInt64 left = m_unpackSize - m_decoded;
    const size_t wanted = left < room ? static_cast<size_t>(left) : room;
    if (wanted == 0 && left != 0) return SZ_OK;

    const void* in = nullptr;
    size_t lookahead = m_packLeft < kLookAheadSize ? static_cast<size_t>(m_packLeft) : kLookAheadSize;
    RINOK(ILookInStream_Look(m_in, &in, &lookahead))
    SizeT inProcessed = lookahead;
    SizeT outProcessed = wanted;
    ELzmaStatus status;
    const SRes res = Lzma2Dec_DecodeToBuf(&m_decoder, m_piece.get() + m_filled, &outProcessed,
                                          static_cast<const Byte*>(in), &inProcessed,
                                          wanted == left ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
    m_packLeft -= inProcessed;
    m_decoded += outProcessed;
    m_filled += outProcessed;
    room -= outProcessed;
    RINOK(res)
    if (status == LZMA_STATUS_FINISHED_WITH_MARK)
      return m_decoded == m_unpackSize && m_packLeft == 0 ? SZ_OK : SZ_ERROR_DATA;
    if (inProcessed == 0 && outProcessed == 0) return SZ_ERROR_DATA;
    RINOK(ILookInStream_Skip(m_in, inProcessed))
  }
}
