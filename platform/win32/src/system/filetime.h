// FILETIME (100-nanosecond intervals since 1601-01-01) from and to host times.
#pragma once

#include <ctime>
#include <cstdint>

#include "win32/types.h"

namespace winlayer {

constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL;  // 1970-01-01 as FILETIME

inline FILETIME FileTimeFromTicks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}
inline uint64_t TicksOf(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
// One millisecond is 10000 ticks, so 1 gives 116444736000010000. Negative values reach back before
// 1970.
inline FILETIME FileTimeFromUnixMilliseconds(int64_t ms) {
  return FileTimeFromTicks(static_cast<uint64_t>(ms * 10000 + kFileTimeUnixEpoch));
}
// A tick is 100 nanoseconds, so the division drops any smaller remainder: 250 ns counts as 2
// ticks.
inline FILETIME FileTimeFromTimespec(const timespec& ts) {
  return FileTimeFromTicks(static_cast<uint64_t>(ts.tv_sec * 10000000LL + ts.tv_nsec / 100 + kFileTimeUnixEpoch));
}

}  // namespace winlayer
