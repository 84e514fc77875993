// The item list of a path on a local drive: the computer, the drive, then one file entry
// per component, ending with the two-byte terminator.
#pragma once

#include <optional>
#include <string>

#include "core/paths.h"
#include "shelllink/byte_stream.h"

namespace winlayer {

// The list without its leading size field (the form of an ITEMIDLIST in memory).
Bytes IdListForPath(const WinPath& path);

// The Windows path such a list names; nullopt for lists not rooted at the computer.
std::optional<std::wstring> PathOfIdList(const BYTE* list, size_t size);

// The length of a list in memory, terminator included.
size_t IdListLength(const BYTE* list);

}  // namespace winlayer
