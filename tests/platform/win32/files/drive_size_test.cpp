// Drives with a size: free space is the size less what the drive's files take, and writes,
// size changes, copies and moves that would go beyond it fail with ERROR_DISK_FULL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks how a drive with a size in the machine's settings accounts for its space, by calling the
// Win32 file functions and comparing with what the host folder holds. The fixture limits D: to 64
// KiB and leaves C: without a size, so C: can supply sources larger than D:. Helpers open a file,
// write a block and read the free space back; the tests on D: fill it to a known number of 4 KiB
// clusters and then see what the next call is granted. Some files are made or removed straight in
// the host folder, so the figures must follow its real contents.
constexpr uint64_t KiB = 1024;

// `root` may be any folder on the drive, not just its root. The caller's figure must equal the
// drive's, so a test that reads one number covers both.
uint64_t FreeBytes(const wchar_t* root) {
  ULARGE_INTEGER available{}, total{}, free{};
  EXPECT_TRUE(GetDiskFreeSpaceExW(root, &available, &total, &free));
  EXPECT_EQ(available.QuadPart, free.QuadPart);
  return free.QuadPart;
}

// Share mode 0 means the handle must be closed before the same file is opened again. The default
// disposition creates a missing file and keeps the contents of an existing one.
HANDLE Open(const wchar_t* path, DWORD disposition = OPEN_ALWAYS) {
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes `bytes` at the file pointer: the call's result, with the count written and the error.
struct WriteResult {
  BOOL ok;
  DWORD written;
  DWORD error;
};
WriteResult Write(HANDLE file, uint64_t bytes) {
  std::vector<char> data(bytes, 'x');
  // Starts at a value no test writes, so a refused write passes the check for 0 only if the call
  // itself resets the count.
  DWORD written = 12345;
  // Clears what an earlier call left, so the error returned belongs to this write.
  SetLastError(0);
  const BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  return {ok, written, GetLastError()};
}

// The temporary stream is flushed and closed at the end of the statement, so the full size is on
// disk when the next call looks.
void HostFile(const std::filesystem::path& path, uint64_t bytes) {
  std::ofstream(path, std::ios::binary) << std::string(bytes, 'h');
}

class DriveSize : public ::testing::Test {
 protected:
  // The free= figure contradicts the size on purpose: a test can then tell which of the two is
  // used.
  TempMachine machine{"[Drives]\nC=drive_c,fixed\nD=drive_d,fixed,size=64KiB,free=999999999\n"};
  // Must stay below `machine`, as members are initialized in the order they are declared.
  std::filesystem::path d = machine.root() / "drive_d";
};

TEST_F(DriveSize, FreeSpaceIsTheSizeLessWhatTheFilesTake) {
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &available, &total, &free));
  EXPECT_EQ(total.QuadPart, 64 * KiB) << "the size, not the free= figure";
  EXPECT_EQ(free.QuadPart, 64 * KiB);

  // Files take whole 4 KiB clusters; folders and links take nothing.
  HANDLE file = Open(L"D:\\a.txt");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 5000 bytes need two clusters, so this file takes 8 KiB.
  EXPECT_TRUE(Write(file, 5000).ok);
  CloseHandle(file);
  ASSERT_TRUE(CreateDirectoryW(L"D:\\folder", nullptr));
  HostFile(machine.drive_c() / "big.bin", 200 * KiB);
  std::filesystem::create_symlink(machine.drive_c() / "big.bin", d / "folder" / "link.bin");
  std::filesystem::create_directory_symlink(machine.drive_c(), d / "folder" / "c");
  // 64 - 8 = 56 KiB. Had a link been followed, its 200 KiB target would have used up the drive.
  EXPECT_EQ(FreeBytes(L"D:\\folder"), 56 * KiB);

  // Files that another program puts there or takes away count at once.
  HostFile(d / "folder" / "other.bin", 1);
  // One byte takes a whole cluster: 56 - 4 = 52 KiB. Removing a.txt below gives its 8 KiB back.
  EXPECT_EQ(FreeBytes(L"D:\\"), 52 * KiB);
  std::filesystem::remove(d / "a.txt");
  EXPECT_EQ(FreeBytes(L"D:\\"), 60 * KiB);

  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceW(L"D:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters));
  EXPECT_EQ(uint64_t{sectorsPerCluster} * bytesPerSector, 4 * KiB);
  // 60 KiB free / 4 KiB = 15 clusters, out of 64 / 4 = 16.
  EXPECT_EQ(freeClusters, 15u);
  EXPECT_EQ(clusters, 16u);
}

TEST_F(DriveSize, AWriteThatDoesNotFitFailsWholeAndWritesNothing) {
  HANDLE file = Open(L"D:\\data.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Write(file, 60 * KiB).ok);
  // 4 KiB are left and this asks for one byte more; the part that would fit must not be written
  // either.
  const WriteResult refused = Write(file, 4 * KiB + 1);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(refused.written, 0u);
  EXPECT_EQ(GetFileSize(file, nullptr), 60 * KiB);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 60 * KiB) << "the file pointer stays";

  // Writing over what the file holds needs no room; the last cluster fills the drive.
  ASSERT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  EXPECT_TRUE(Write(file, 60 * KiB).ok);
  // The rewrite left the pointer at 60 KiB, so this block ends exactly at 64 KiB.
  EXPECT_TRUE(Write(file, 4 * KiB).ok);
  EXPECT_EQ(FreeBytes(L"D:\\"), 0u);
  EXPECT_EQ(Write(file, 1).error, static_cast<DWORD>(ERROR_DISK_FULL));

  // Room freed by anyone is found again: here the file removed behind the layer's back.
  CloseHandle(file);
  std::filesystem::remove(d / "data.bin");
  file = Open(L"D:\\again.bin");
  EXPECT_TRUE(Write(file, 64 * KiB).ok);
  CloseHandle(file);
  EXPECT_EQ(std::filesystem::file_size(d / "again.bin"), 64 * KiB);
}

TEST_F(DriveSize, ExtendingTheEndOrWritingPastItNeedsRoomForTheGap) {
  HANDLE file = Open(L"D:\\sparse.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_EQ(SetFilePointer(file, 100 * KiB, nullptr, FILE_BEGIN), 100 * KiB);
  // The new end would be 100 KiB on a drive of 64 KiB. The refused calls must leave the file
  // empty.
  EXPECT_FALSE(SetEndOfFile(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(Write(file, 1).error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(GetFileSize(file, nullptr), 0u);
  ASSERT_EQ(SetFilePointer(file, 32 * KiB, nullptr, FILE_BEGIN), 32 * KiB);
  EXPECT_TRUE(SetEndOfFile(file));
  // No data was written, yet the extended length counts in full: 64 - 32 = 32 KiB.
  EXPECT_EQ(FreeBytes(L"D:\\"), 32 * KiB);

  OVERLAPPED at{};
  // The byte would end at 64 KiB + 1, which needs a 17th cluster on a drive of 16.
  at.Offset = 64 * KiB;
  char byte = 'o';
  DWORD written = 0;
  EXPECT_FALSE(WriteFile(file, &byte, 1, &written, &at)) << "an explicit offset past the room";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  CloseHandle(file);
}

TEST_F(DriveSize, CopiesAndMovesOntoTheDriveNeedRoom) {
  HostFile(machine.drive_c() / "big.bin", 40 * KiB);
  HostFile(machine.drive_c() / "small.bin", 10 * KiB);
  EXPECT_TRUE(CopyFileW(L"C:\\big.bin", L"D:\\big.bin", FALSE));
  // The first copy left 64 - 40 = 24 KiB, too little for another 40.
  EXPECT_FALSE(CopyFileW(L"C:\\big.bin", L"D:\\copy.bin", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(std::filesystem::exists(d / "copy.bin"));
  EXPECT_TRUE(CopyFileW(L"C:\\big.bin", L"D:\\big.bin", FALSE)) << "a replaced file's room is reused";

  ASSERT_TRUE(CreateDirectoryW(L"C:\\tree", nullptr));
  HostFile(machine.drive_c() / "tree" / "a.bin", 30 * KiB);
  // 30 KiB round up to 32 KiB of clusters, more than the 24 KiB free. The source must survive the
  // refused move.
  EXPECT_FALSE(MoveFileExW(L"C:\\tree", L"D:\\tree", MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_TRUE(std::filesystem::exists(machine.drive_c() / "tree" / "a.bin"));
  EXPECT_TRUE(MoveFileExW(L"C:\\small.bin", L"D:\\small.bin", MOVEFILE_COPY_ALLOWED));
  EXPECT_TRUE(MoveFileExW(L"D:\\small.bin", L"D:\\moved.bin", 0)) << "a move within the drive needs no room";
  // The 10 KiB file takes three clusters, 12 KiB, which leaves 12 KiB.
  EXPECT_EQ(FreeBytes(L"D:\\"), 64 * KiB - 40 * KiB - 12 * KiB);
}

TEST(DriveWithoutSize, WritesAreNotLimited) {
  TempMachine machine("[Drives]\nC=drive_c,fixed,free=1\n");
  HANDLE file = Open(L"C:\\big.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Write(file, 256 * KiB).ok) << "free= changes the figure only";
  CloseHandle(file);
}

}  // namespace
