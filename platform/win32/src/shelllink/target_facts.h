// What a .lnk file records about its target and each folder on the way to it.
#pragma once

#include <cstdint>
#include <string>

#include "win32/files.h"

namespace winlayer {

struct TargetFacts {
  bool exists = false;
  DWORD attributes = 0;  // FILE_ATTRIBUTE_*
  FILETIME created{};
  FILETIME accessed{};
  FILETIME written{};
  uint64_t size = 0;
  uint64_t fileId = 0;  // the host's inode number, standing in for the NTFS file reference

  bool Folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

TargetFacts FactsOf(const std::wstring& windowsPath);

// The FAT date (low word) and time (high word) of a UTC file time, as shell items keep
// times; 0 before 1980.
DWORD FatDateTime(const FILETIME& time);

}  // namespace winlayer
