// Names of the entries of a 7z archive, read from its database without unpacking anything.
#pragma once

#include <string>
#include <vector>

#include "lzma/sdk.h"
#include "win32/api.h"

// Adds the first path component of every entry to names, each once (compared without
// case). False when the archive cannot be opened; names is then left as it was.
bool Read7zipTopLevelNames(const void* data, size_t size, std::vector<std::wstring>& names);
// The name archive entry `index` is stored under, with "\" as separator.
std::wstring ArchiveEntryName(const CSzArEx& db, UInt32 index);
