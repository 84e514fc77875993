// CreateFileW dispositions, share modes, read/write/seek and the read-only rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Leaves out what no test here varies: security attributes and a template file. The flags matter
// just where a test needs an attribute such as hidden.
HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

// Makes or overwrites a file, three bytes long unless told otherwise, and closes it, so that the
// test's own opens meet no sharing conflict. A failed ASSERT leaves this helper but not the test
// that called it.
void Touch(const wchar_t* path, const char* text = "abc") {
  HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
  CloseHandle(file);
}

// One row: whether the file is there beforehand, and what opening it must give. error is checked
// after success as well as after failure.
struct DispositionCase {
  DWORD disposition;
  bool exists;
  bool opens;
  DWORD error;
  DWORD sizeAfter;  // of the 3-byte file, when it opens
};

class Dispositions : public ::testing::TestWithParam<DispositionCase> {};

TEST_P(Dispositions, GiveWindowsResultsAndErrors) {
  TempMachine machine;
  const auto& c = GetParam();
  if (c.exists) Touch(L"C:\\file.txt");
  HANDLE file = Open(L"C:\\file.txt", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
  // Read at once, before another call can change it.
  DWORD error = GetLastError();
  EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
  // An open can succeed and still set an error: CREATE_ALWAYS and OPEN_ALWAYS report
  // ERROR_ALREADY_EXISTS when the file was there.
  EXPECT_EQ(error, c.error);
  if (file != INVALID_HANDLE_VALUE) {
    EXPECT_EQ(GetFileSize(file, nullptr), c.sizeAfter);
    CloseHandle(file);
  }
}

// Each disposition runs once without and once with the file "abc". OPEN_EXISTING and OPEN_ALWAYS
// keep its 3 bytes; CREATE_ALWAYS and TRUNCATE_EXISTING leave 0.
INSTANTIATE_TEST_SUITE_P(
    CreateFileW, Dispositions,
    ::testing::Values(DispositionCase{CREATE_NEW, false, true, ERROR_SUCCESS, 0},
                      DispositionCase{CREATE_NEW, true, false, ERROR_FILE_EXISTS, 0},
                      DispositionCase{CREATE_ALWAYS, false, true, ERROR_SUCCESS, 0},
                      DispositionCase{CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 0},
                      DispositionCase{OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
                      DispositionCase{OPEN_EXISTING, true, true, ERROR_SUCCESS, 3},
                      DispositionCase{OPEN_ALWAYS, false, true, ERROR_SUCCESS, 0},
                      DispositionCase{OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 3},
                      DispositionCase{TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
                      DispositionCase{TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, 0}));

TEST(CreateFileW, MissingFolderAndUnknownDriveArePathErrors) {
  TempMachine machine;
  // A missing folder or drive is a path error, unlike a missing file in an existing folder, which
  // gives ERROR_FILE_NOT_FOUND in the table above.
  EXPECT_EQ(Open(L"C:\\no\\such\\file.txt", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(L"C:\\no\\file.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(L"Q:\\file.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// Two opens of one file, and whether the second may succeed while the first is still held.
struct ShareCase {
  DWORD firstAccess, firstShare, secondAccess, secondShare;
  bool secondOpens;
};

class ShareModes : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareModes, ConflictingOpensFailWithSharingViolation) {
  TempMachine machine;
  Touch(L"C:\\shared.txt");
  const auto& c = GetParam();
  // OPEN_EXISTING needs no access beyond what the case asks for, so the outcome depends on access
  // and sharing alone.
  HANDLE first = Open(L"C:\\shared.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  HANDLE second = Open(L"C:\\shared.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
  // The check goes both ways: the first open must share what the second wants to do, and the
  // second must share what the first already does.
  EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
  if (second == INVALID_HANDLE_VALUE)
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  else
    CloseHandle(second);
  CloseHandle(first);
  // The same open must succeed now in every case, which shows that the refusal came from the first
  // handle and ended with it.
  HANDLE again = Open(L"C:\\shared.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
  EXPECT_NE(again, INVALID_HANDLE_VALUE) << "closing the first handle ends the conflict";
  CloseHandle(again);
}

// Short names that keep the table below readable.
constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
// In {R, SR | SW, W, SW} the first open allows writing, but the second does not share the reading
// that the first holds, so it fails. The last case passes although nothing is shared, because
// asking for attributes alone takes no part in the check.
INSTANTIATE_TEST_SUITE_P(CreateFileW, ShareModes,
                         ::testing::Values(ShareCase{R, SR, R, SR, true}, ShareCase{R, 0, R, SR, false},
                                           ShareCase{R, SR, W, SR, false}, ShareCase{R, SR | SW, W, SR, true}, ShareCase{R, SR | SW, W, SW, false},
                                           ShareCase{R, SR | SW, W, SR | SW, true}, ShareCase{W, SR, R, SR, false},
                                           ShareCase{W, SR, R, SR | SW, true}, ShareCase{R | W, SR | SW, R, SR | SW, true},
                                           ShareCase{R, 0, FILE_READ_ATTRIBUTES, 0, true}));

TEST(CreateFileW, ReadsWritesSeeksAndCuts) {
  TempMachine machine;
  HANDLE file = Open(L"C:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  EXPECT_EQ(done, 10u);
  LARGE_INTEGER move{}, position{};
  // Four back from the end of 10 bytes is position 6.
  move.QuadPart = -4;
  ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_END));
  EXPECT_EQ(position.QuadPart, 6);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &done, nullptr));
  // The read asks for 16 bytes and gets the 4 that are left; done holds the real count.
  EXPECT_EQ(std::string(buffer, done), "6789");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &done, nullptr));
  EXPECT_EQ(done, 0u) << "reading at the end succeeds with nothing";
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  // The file is cut at the current position, which the line above set to 4.
  ASSERT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 4);
  // From position 4, going back 10 would lead to -6. The failure shows in the special return
  // value, and GetLastError gives the reason.
  EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);

  HANDLE readOnly = Open(L"C:\\data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  // The access asked for when opening decides, although the file itself may be written.
  EXPECT_FALSE(WriteFile(readOnly, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(readOnly);
}

// Root passes the host's permission checks, so the refusals here have to come from the attribute
// itself.
TEST(CreateFileW, ReadOnlyFilesRefuseWritingAndDeletionEvenForRoot) {
  TempMachine machine;
  Touch(L"C:\\locked.txt");
  ASSERT_TRUE(SetFileAttributesW(L"C:\\locked.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(L"C:\\locked.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // CREATE_NEW is left out because it refuses any existing file, read-only or not.
  for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING, OPEN_ALWAYS}) {
    EXPECT_EQ(Open(L"C:\\locked.txt", GENERIC_WRITE, 0, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  HANDLE reader = Open(L"C:\\locked.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  EXPECT_FALSE(DeleteFileW(L"C:\\locked.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The attribute has to go before the file can be deleted.
  ASSERT_TRUE(SetFileAttributesW(L"C:\\locked.txt", FILE_ATTRIBUTE_NORMAL));
  // NORMAL stands for having no other attribute, so setting it clears READONLY.
  EXPECT_EQ(GetFileAttributesW(L"C:\\locked.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(L"C:\\locked.txt"));
}

TEST(CreateFileW, CreateAlwaysOnAHiddenFileNeedsTheHiddenAttribute) {
  TempMachine machine;
  Touch(L"C:\\hidden.txt");
  ASSERT_TRUE(SetFileAttributesW(L"C:\\hidden.txt", FILE_ATTRIBUTE_HIDDEN));
  // Overwriting a hidden file fails unless the caller names the hidden attribute too, as the next
  // open does.
  EXPECT_EQ(Open(L"C:\\hidden.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE file = Open(L"C:\\hidden.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The overwritten file keeps HIDDEN and gains ARCHIVE.
  EXPECT_EQ(GetFileAttributesW(L"C:\\hidden.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

TEST(CreateFileW, NamesMatchWithoutRegardToCase) {
  TempMachine machine;
  ASSERT_TRUE(CreateDirectoryW(L"C:\\Data", nullptr));
  Touch(L"C:\\Data\\File.TXT", "hello");
  // Folder and file name both differ in case from what was created.
  HANDLE file = Open(L"c:\\DATA\\file.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char buffer[8] = {};
  DWORD done = 0;
  ReadFile(file, buffer, sizeof(buffer), &done, nullptr);
  EXPECT_EQ(std::string(buffer, done), "hello");
  CloseHandle(file);
  // The host file keeps the spelling it was created with; opening it under another one does not
  // rename it.
  EXPECT_TRUE(std::filesystem::exists(machine.drive_c() / "Data" / "File.TXT"));
}

}  // namespace
