/*
 * Puts a kernel object into the handle table, closes its handle and checks that the lookup then
 * gives null and a second close fails. The two pseudo handles, which no test inserts, close with
 * success.
 */
#include "core/handles.h"

#include <gtest/gtest.h>

#include "win32/errors.h"
#include "win32/handles.h"

TEST(Handles, CloseHandleReleasesOnceAndReportsUnknownHandles) {
  auto object = std::make_shared<winlayer::KernelObject>();
  HANDLE handle = winlayer::InsertHandle(object);
  EXPECT_EQ(winlayer::ReferenceHandle(handle), object);
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(winlayer::ReferenceHandle(handle), nullptr);
  // Cleared first, so the error read below must come from the second close.
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Handles, PseudoHandlesOfProcessAndThreadCloseWithoutEffect) {
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(-1)));
  EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(-2)));
}
