// Where a file writer takes the decoded bytes of the solid blocks decoded piece by piece:
// decoded on the writer's own thread (FolderStream), or handed over by a thread that decodes
// ahead of it (BlockPipe). Either way each file's bytes come in archive order.
#pragma once

#include <cstddef>

#include "lzma/sdk.h"

class BlockBytes {
 public:
  virtual ~BlockBytes() = default;

  // Readies the bytes of block `folder` from `offset` on for the next Read: within a block
  // only the offset where the last Read ended, or 0 of a block not yet read. Fails with the
  // SDK's code when the block cannot be started, SZ_ERROR_FAIL for any other offset.
  virtual SRes Seek(UInt32 folder, UInt64 offset) = 0;

  // The next decoded bytes, at most `wanted` and at least one while the block has bytes
  // left; *data stays valid until the next call. A damaged block fails here, at the latest
  // on its last bytes.
  virtual SRes Read(size_t wanted, const Byte** data, size_t* size) = 0;
};

// Where the bytes of file entry `index` start in its block (files of a block lie in archive
// order, each where the one before ended).
inline UInt64 OffsetInBlock(const CSzArEx& db, UInt32 index) {
  return db.UnpackPositions[index] - db.UnpackPositions[db.FolderToFile[db.FileToFolder[index]]];
}
