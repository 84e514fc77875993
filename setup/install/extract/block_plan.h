// Which solid blocks the extraction's pool of threads may decode and write ahead of their
// turn. Writing a block ahead changes nothing others see only when none of its files meets
// an entry listed before it outside the block: the same path, or a path that lies in a file
// of the other, both compared without case as Windows compares names. A block that meets
// one is written in its turn by the extraction's own thread, as with one thread.
#pragma once

#include <string>
#include <vector>

#include "lzma/sdk.h"

// By block: true for a block that FolderStream decodes and that meets no earlier entry
// outside it. destination: a full path without a trailing "\".
std::vector<bool> BlocksAhead(const CSzArEx& db, const std::wstring& destination);
// A path as Windows compares it: in upper case.
std::wstring PathKey(std::wstring path);
// The folders below the destination (the first `destinationLength` characters) down to the
// one `path` lies in, outermost first.
std::vector<std::wstring> FoldersAbove(const std::wstring& path, size_t destinationLength);
