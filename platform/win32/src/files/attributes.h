// File attributes as Windows reports them. Read-only, hidden, system, archive ... are kept
// by the layer in the extended attribute "user.winlayer.attributes" of the host file (eight
// hex digits); a file without it counts as FILE_ATTRIBUTE_ARCHIVE, a folder as
// FILE_ATTRIBUTE_DIRECTORY. Symbolic links are reparse points; their attributes are fixed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "win32/types.h"

namespace winlayer {

// Attributes a caller can store (the others are derived from the host object).
constexpr DWORD kStorableAttributes = 0x00000001 | 0x00000002 | 0x00000004 | 0x00000020 | 0x00000100 |
                                      0x00001000 | 0x00002000;

struct FileFacts {
  DWORD attributes = 0;
  uint64_t size = 0;
  FILETIME created{}, accessed{}, written{};
  bool isFolder = false;   // a folder, or a link to one
  bool isLink = false;
};

// Facts of the object at `host` without following a final link; nullopt with errno set.
std::optional<FileFacts> ReadFacts(const std::filesystem::path& host);
// The stored attribute word (only kStorableAttributes bits), or the default for the kind.
DWORD StoredAttributes(const std::filesystem::path& host, bool isFolder);
// Stores attributes (kStorableAttributes bits); false with errno set.
bool StoreAttributes(const std::filesystem::path& host, DWORD attributes);
bool IsReadOnly(const std::filesystem::path& host);

}  // namespace winlayer
