// Room on the drives that machine.ini gives a size: what their files take, and whether a file
// may grow there. A file takes its size in whole 4 KiB clusters; folders and links take none.
//
// A process counts a drive's files when it first grows a file there, then adds its own growth
// to that figure. A growth the figure has no room for is decided on a fresh count, so files
// deleted since (by anyone) are never held against it; growth of other processes since the
// last count is seen at the next count.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/machine.h"

namespace winlayer {

inline constexpr uint64_t kClusterBytes = 4096;

// The drive of that letter when it has a size; null otherwise (no limit applies).
const Drive* SizedDrive(wchar_t letter);

// What the files below a host folder take, counted now (links are not followed).
uint64_t CountUse(const std::filesystem::path& folder);

// Whether a file of the drive may grow from `from` to `to` bytes; the growth is then counted
// as used. false with ERROR_DISK_FULL when it does not fit.
bool MakeRoom(const Drive& drive, uint64_t from, uint64_t to);

struct DriveRoom {
  uint64_t size;
  uint64_t used;  // at most size
};
// The drive's size and use, counted now.
DriveRoom CountRoom(const Drive& drive);

}  // namespace winlayer
