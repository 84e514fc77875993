/*
 * Checks VirtualAlloc and VirtualFree through the results, last-error codes and page contents a
 * caller sees. The tests take regions through their states: reserved, committed, decommitted and
 * released, with refused calls mixed in. Those refusals must leave a live region intact, because
 * later steps go on using it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "win32/api.h"

namespace {

constexpr SIZE_T kMiB = 1024 * 1024;

// Probes one byte per 4096-byte page plus the last byte, so big regions stay quick to check. For
// 100000 bytes it reads offsets 0, 4096 and so on to 98304, then 99999. The size must not be zero,
// or size - 1 wraps.
bool AllZero(const unsigned char* bytes, SIZE_T size) {
  for (SIZE_T i = 0; i < size; i += 4096)
    if (bytes[i] != 0) return false;
  return bytes[size - 1] == 0;
}

TEST(VirtualMemory, CommittedPagesStartZeroedAndReleaseTakesTheWholeRegion) {
  for (SIZE_T size : {SIZE_T(1), SIZE_T(100000), 3 * kMiB + 5, 64 * kMiB}) {
    auto* bytes = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(bytes, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % (64 * 1024), 0u) << size;
    EXPECT_TRUE(AllZero(bytes, size)) << size;
    std::memset(bytes, 0xA5, size);
    EXPECT_EQ(bytes[size - 1], 0xA5);

    SetLastError(0);
    EXPECT_FALSE(VirtualFree(bytes, size, MEM_RELEASE)) << "a size with MEM_RELEASE";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The one-byte region is a single page, so base + 4096 would lie outside it and test something
    // else.
    if (size > 4096) {
      EXPECT_FALSE(VirtualFree(bytes + 4096, 0, MEM_RELEASE)) << "not the region's base";
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
    }
    EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE)) << size;
    EXPECT_FALSE(VirtualFree(bytes, 0, MEM_RELEASE)) << "released twice";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
  }
}

TEST(VirtualMemory, ReserveThenCommitAndDecommitParts) {
  const SIZE_T size = 8 * kMiB;
  auto* base = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  // A part is committed page-wise; the address returned is the first page of the request.
  auto* part = static_cast<unsigned char*>(VirtualAlloc(base + kMiB + 10, 5000, MEM_COMMIT, PAGE_READWRITE));
  // The request starts at offset 10 and ends at 10 + 5000 = 5010, past 4096, so two pages are
  // committed. That is why the memset below may fill 2 * 4096 bytes.
  ASSERT_EQ(part, base + kMiB);
  std::memset(part, 7, 2 * 4096);
  // Decommitted pages read as zero once committed again.
  EXPECT_TRUE(VirtualFree(part, 4096, MEM_DECOMMIT));
  ASSERT_EQ(VirtualAlloc(part, 4096, MEM_COMMIT, PAGE_READWRITE), part);
  EXPECT_EQ(part[0], 0);
  EXPECT_EQ(part[4096], 7) << "the next page kept its bytes";

  EXPECT_EQ(VirtualAlloc(base + size, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr) << "outside the reservation";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(VirtualFree(base, 0, MEM_DECOMMIT)) << "the whole region";
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, InvalidRequests) {
  // Each row is refused for one reason: zero size, no allocation type, a flag that belongs to
  // VirtualFree, or an unaccepted protection value.
  struct Case {
    SIZE_T size;
    DWORD type;
    DWORD protect;
  } cases[] = {
      {0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE},
      {4096, 0, PAGE_READWRITE},
      {4096, MEM_RELEASE, PAGE_READWRITE},
      {4096, MEM_COMMIT, 0x400},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(nullptr, c.size, c.type, c.protect), nullptr) << c.size << " " << c.type;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE | MEM_DECOMMIT));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(VirtualMemory, ACommitBeyondMemoryAndSwapFailsAtOnce) {
  const SIZE_T huge = SIZE_T(1) << 46;  // 64 TiB
  SetLastError(0);
  EXPECT_EQ(VirtualAlloc(nullptr, huge, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  // Reserving address space costs no memory, as on Windows.
  void* reserved = VirtualAlloc(nullptr, SIZE_T(1) << 40, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(reserved, nullptr);
  // Committing inside an existing reservation meets the same limit, and the failure leaves the
  // reservation to be released.
  EXPECT_EQ(VirtualAlloc(reserved, SIZE_T(1) << 40, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_TRUE(VirtualFree(reserved, 0, MEM_RELEASE));
}

}  // namespace
