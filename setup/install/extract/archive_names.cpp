#include "install/extract/archive_names.h"

#include <algorithm>
#include <cstring>

#include "install/extract/entry_name.h"
#include "lzma/sdk.h"

namespace {
const size_t kLookAheadBufferSize = 1 << 16;

// The SDK's seekable input over bytes in memory. The table comes first, so the SDK's
// pointer to it is the stream's address.
struct MemoryInStream {
  ISeekInStream vt;
  const Byte* data;
  size_t size;
  size_t pos;
};

MemoryInStream* StreamOf(ISeekInStreamPtr p) {
  return reinterpret_cast<MemoryInStream*>(const_cast<ISeekInStream*>(p));
}

SRes MemoryRead(ISeekInStreamPtr p, void* buffer, size_t* size) {
  MemoryInStream* stream = StreamOf(p);
  const size_t left = stream->pos < stream->size ? stream->size - stream->pos : 0;
  *size = std::min(*size, left);
  if (*size != 0) std::memcpy(buffer, stream->data + stream->pos, *size);
  stream->pos += *size;
  return SZ_OK;
}

SRes MemorySeek(ISeekInStreamPtr p, Int64* pos, ESzSeek origin) {
  MemoryInStream* stream = StreamOf(p);
  Int64 base = 0;
  if (origin == SZ_SEEK_CUR) base = Int64(stream->pos);
  if (origin == SZ_SEEK_END) base = Int64(stream->size);
  if (*pos < -base) return SZ_ERROR_PARAM;
  stream->pos = size_t(base + *pos);
  *pos = Int64(stream->pos);
  return SZ_OK;
}

bool ContainsName(const std::vector<std::wstring>& names, const std::wstring& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::wstring& known) { return lstrcmpiW(known.c_str(), name.c_str()) == 0; });
}
}  // namespace

std::wstring ArchiveEntryName(const CSzArEx& db, UInt32 index) {
  const size_t length = SzArEx_GetFileNameUtf16(&db, index, nullptr);
  std::u16string utf16(length, u'\0');
  SzArEx_GetFileNameUtf16(&db, index, reinterpret_cast<UInt16*>(utf16.data()));
  return EntryPathFromUtf16(utf16.c_str());
}

bool Read7zipTopLevelNames(const void* data, size_t size, std::vector<std::wstring>& names) {
  if (data == nullptr) return false;
  MemoryInStream stream{{MemoryRead, MemorySeek}, static_cast<const Byte*>(data), size, 0};
  CLookToRead2 look{};
  LookToRead2_CreateVTable(&look, False);
  std::vector<Byte> lookAhead(kLookAheadBufferSize);
  look.buf = lookAhead.data();
  look.bufSize = lookAhead.size();
  look.realStream = &stream.vt;
  LookToRead2_INIT(&look);
  CrcGenerateTable();

  CSzArEx db;
  SzArEx_Init(&db);
  const bool opened = SzArEx_Open(&db, &look.vt, &g_szAlloc, &g_szAlloc) == SZ_OK;
  for (UInt32 i = 0; opened && i < db.NumFiles; ++i) {
    const std::wstring path = ArchiveEntryName(db, i);
    const std::wstring top = path.substr(0, path.find(L'\\'));
    if (!top.empty() && !ContainsName(names, top)) names.push_back(top);
  }
  SzArEx_Free(&db, &g_szAlloc);
  return opened;
}
