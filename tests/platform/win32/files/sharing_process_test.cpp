// Delete protection and share modes between processes: a helper process holds the file.
#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks that share modes hold between processes: a child started from FILE_HOLDER keeps a file
// open while the test works on the same file. The child's first line must be read before acting,
// as until then it may not have tried the open. Hex gives decimal digits, which the child's
// strtoul with base 0 accepts.
std::string Hex(DWORD value) { return std::to_string(value); }

TEST(SharingBetweenProcesses, AFileHeldWithoutShareDeleteCannotBeDeleted) {
  TempMachine machine;
  // The child creates a missing file but not its folder, so the folder is made first.
  CreateDirectoryW(L"C:\\logs", nullptr);
  ChildProcess holder({FILE_HOLDER, "C:\\logs\\setup.log", Hex(GENERIC_READ | GENERIC_WRITE),
                     Hex(FILE_SHARE_READ | FILE_SHARE_WRITE)});
  ASSERT_EQ(holder.ReadLine(), "open 0");
  EXPECT_FALSE(DeleteFileW(L"C:\\logs\\setup.log"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(L"C:\\logs\\setup.log", L"C:\\logs\\moved.log"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // The child shares reading, yet share mode 0 here refuses the access it already has: both sides
  // must agree.
  HANDLE exclusive = CreateFileW(L"C:\\logs\\setup.log", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(holder.Finish(), 0);
  EXPECT_TRUE(DeleteFileW(L"C:\\logs\\setup.log"));
}

TEST(SharingBetweenProcesses, ShareDeleteAllowsDeletion) {
  TempMachine machine;
  ChildProcess holder({FILE_HOLDER, "C:\\temp.txt", Hex(GENERIC_READ), Hex(FILE_SHARE_READ | FILE_SHARE_DELETE)});
  ASSERT_EQ(holder.ReadLine(), "open 0");
  // The child still holds the file at this point.
  EXPECT_TRUE(DeleteFileW(L"C:\\temp.txt"));
}

TEST(SharingBetweenProcesses, OpensOfADeadProcessAreIgnored) {
  TempMachine machine;
  ChildProcess holder({FILE_HOLDER, "C:\\crash.txt", Hex(GENERIC_WRITE), "0"});
  ASSERT_EQ(holder.ReadLine(), "open 0");
  // Shows that the live process blocks the delete, so the success after Kill comes from its end.
  EXPECT_FALSE(DeleteFileW(L"C:\\crash.txt"));
  holder.Kill();  // ends without closing its handle
  EXPECT_TRUE(DeleteFileW(L"C:\\crash.txt"));
}

TEST(SharingBetweenProcesses, ASecondProcessSeesTheFirstProcessesShareMode) {
  TempMachine machine;
  HANDLE mine = CreateFileW(L"C:\\mine.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(mine, INVALID_HANDLE_VALUE);
  // The writer asks for access that `mine` doesn't share. The reader below asks only to read and
  // shares writing, so it fits.
  ChildProcess writer({FILE_HOLDER, "C:\\mine.txt", Hex(GENERIC_WRITE), Hex(FILE_SHARE_READ | FILE_SHARE_WRITE)});
  EXPECT_EQ(writer.ReadLine(), "open " + std::to_string(ERROR_SHARING_VIOLATION));
  ChildProcess reader({FILE_HOLDER, "C:\\mine.txt", Hex(GENERIC_READ), Hex(FILE_SHARE_READ | FILE_SHARE_WRITE)});
  EXPECT_EQ(reader.ReadLine(), "open 0");
  CloseHandle(mine);
}

}  // namespace
