// The archive read through a file handle its caller holds, with the SDK's look-ahead buffer
// in front. Each reader keeps its own position and reads at it (ReadFile at an offset), so
// several readers, on several threads, share one handle without moving each other.
#pragma once

#include "win32/api.h"
#include "lzma/sdk.h"

class ArchiveLook {
 public:
  explicit ArchiveLook(HANDLE archive);
  ~ArchiveLook();
  ArchiveLook(const ArchiveLook&) = delete;
  ArchiveLook& operator=(const ArchiveLook&) = delete;

  // Allocates the look-ahead buffer and starts reading at the archive's first byte;
  // SZ_ERROR_MEM when the buffer cannot be had.
  SRes Init();
  ILookInStreamPtr Stream() const { return &m_look.vt; }

 private:
  struct Reader {
    ISeekInStream vt;
    HANDLE handle;
    Int64 position;
  };
  static SRes Read(ISeekInStreamPtr p, void* buffer, size_t* size);
  static SRes Seek(ISeekInStreamPtr p, Int64* position, ESzSeek origin);

  Reader m_reader;
  CLookToRead2 m_look{};
};
