#include "install/extract/archive_look.h"

namespace {
const size_t kReadBufferSize = 1 << 18;
}

ArchiveLook::ArchiveLook(HANDLE archive) : m_reader{{Read, Seek}, archive, 0} {}

ArchiveLook::~ArchiveLook() {
  ISzAlloc_Free(&g_szAlloc, m_look.buf);
}

SRes ArchiveLook::Init() {
  LookToRead2_CreateVTable(&m_look, False);
  m_look.buf = static_cast<Byte*>(ISzAlloc_Alloc(&g_szAlloc, kReadBufferSize));
  if (m_look.buf == nullptr) return SZ_ERROR_MEM;
  m_look.bufSize = kReadBufferSize;
  m_look.realStream = &m_reader.vt;
  m_reader.position = 0;
  LookToRead2_INIT(&m_look);
  return SZ_OK;
}

SRes ArchiveLook::Read(ISeekInStreamPtr p, void* buffer, size_t* size) {
  Reader* self = reinterpret_cast<Reader*>(const_cast<ISeekInStream*>(p));
  const DWORD wanted = *size < (1u << 30) ? static_cast<DWORD>(*size) : (1u << 30);
  *size = 0;
  if (wanted == 0) return SZ_OK;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(self->position);
  at.OffsetHigh = static_cast<DWORD>(static_cast<UInt64>(self->position) >> 32);
  DWORD read = 0;
  // A read at or past the end fails with ERROR_HANDLE_EOF: no bytes, which is how the SDK
  // learns of the end.
  if (!ReadFile(self->handle, buffer, wanted, &read, &at) && GetLastError() != ERROR_HANDLE_EOF)
    return SZ_ERROR_READ;
  self->position += read;
  *size = read;
  return SZ_OK;
}

SRes ArchiveLook::Seek(ISeekInStreamPtr p, Int64* position, ESzSeek origin) {
  Reader* self = reinterpret_cast<Reader*>(const_cast<ISeekInStream*>(p));
  Int64 base = origin == SZ_SEEK_SET ? 0 : self->position;
  if (origin == SZ_SEEK_END) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(self->handle, &size)) return SZ_ERROR_READ;
    base = size.QuadPart;
  }
  if (base + *position < 0) return SZ_ERROR_READ;
  self->position = base + *position;
  *position = self->position;
  return SZ_OK;
}
