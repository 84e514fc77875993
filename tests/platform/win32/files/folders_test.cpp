// Folders, enumeration, attributes, links, moves and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Runs the Win32 calls for folders, searches, links, moves, copies, volumes and path names on a
// temporary machine and checks both results and error codes. Each test builds its own machine,
// whose drives are plain host folders, so links can be planted and results inspected through
// std::filesystem. Touch leaves an empty file with no open handle, so nothing of its own blocks a
// later delete or move; Find gathers a whole search into a list of names. The last error is read
// straight after the call it belongs to, as another call may change it.
void Touch(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

// Returns the names in the order the search gives them, or an empty list when it can't start.
// `error` receives the reason the search failed or, after a full run, the error that ended it.
std::vector<std::wstring> Find(const wchar_t* pattern, DWORD* error = nullptr) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return names;
  }
  // FindFirstFileW has already delivered the first entry, so it is stored before the next one is
  // asked for.
  do names.push_back(data.cFileName);
  while (FindNextFileW(search, &data));
  // Read before FindClose, which may set an error of its own.
  if (error) *error = GetLastError();
  FindClose(search);
  return names;
}

using Names = std::vector<std::wstring>;

TEST(Folders, CreateAndRemoveGiveWindowsErrors) {
  TempMachine machine;
  EXPECT_TRUE(CreateDirectoryW(L"C:\\app", nullptr));
  // Names are compared without regard to case, so APP collides with app.
  EXPECT_FALSE(CreateDirectoryW(L"C:\\APP", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // A missing parent gives ERROR_PATH_NOT_FOUND; when only the last name is missing, as in the
  // second delete of a.txt below, the error is ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryW(L"C:\\missing\\app", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  Touch(L"C:\\app\\a.txt");
  EXPECT_FALSE(RemoveDirectoryW(L"C:\\app"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // The wrong kind of target has a different error each way: ERROR_DIRECTORY for removing a file
  // as a folder, ERROR_ACCESS_DENIED for deleting a folder as a file.
  EXPECT_FALSE(RemoveDirectoryW(L"C:\\app\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFileW(L"C:\\app"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW(L"C:\\app\\a.txt"));
  EXPECT_FALSE(DeleteFileW(L"C:\\app\\a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A trailing backslash still names the folder.
  EXPECT_TRUE(RemoveDirectoryW(L"C:\\app\\"));
  EXPECT_EQ(GetFileAttributesW(L"C:\\app"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Folders, EnumerationGivesDotEntriesAndMatchesPatterns) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\dir", nullptr);
  CreateDirectoryW(L"C:\\dir\\Sub", nullptr);
  for (const wchar_t* name : {L"C:\\dir\\b.txt", L"C:\\dir\\A.log", L"C:\\dir\\readme", L"C:\\dir\\c.TXT"}) Touch(name);
  DWORD error = 0;
  // The dot entries come first, then the names sorted without regard to case. A plain comparison
  // of character codes would put Sub before b.txt.
  EXPECT_EQ(Find(L"C:\\dir\\*", &error), (Names{L".", L"..", L"A.log", L"b.txt", L"c.TXT", L"readme", L"Sub"}));
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES));
  // `*.*` also matches names without a dot: two dot entries, four files and Sub make 7.
  EXPECT_EQ(Find(L"C:\\dir\\*.*").size(), 7u);
  EXPECT_EQ(Find(L"C:\\dir\\*.txt"), (Names{L"b.txt", L"c.TXT"}));
  EXPECT_EQ(Find(L"C:\\dir\\?.log"), (Names{L"A.log"}));
  // A pattern ending in `.*` matches a name that has no extension.
  EXPECT_EQ(Find(L"C:\\dir\\readme.*"), (Names{L"readme"}));
  // Without wildcards the search looks up one name and returns it as stored, not as asked for.
  EXPECT_EQ(Find(L"C:\\dir\\SUB"), (Names{L"Sub"}));
  // A folder with no match and a missing folder give different errors, though both lists are
  // empty.
  EXPECT_TRUE(Find(L"C:\\dir\\*.exe", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(Find(L"C:\\nodir\\*", &error).empty());
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  Names root = Find(L"C:\\*");
  EXPECT_EQ(std::count(root.begin(), root.end(), L"."), 0) << "a drive root has no dot entries";
  EXPECT_EQ(std::count(root.begin(), root.end(), L"dir"), 1);
}

TEST(Folders, FolderLinksAreReparsePointsAndRemoveAsLinks) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\target", nullptr);
  Touch(L"C:\\target\\keep.txt");
  std::filesystem::create_directory_symlink(machine.drive_c() / "target", machine.drive_c() / "link");
  DWORD attributes = GetFileAttributesW(L"C:\\link");
  // Compared as a whole, so any further attribute bit would fail the test.
  EXPECT_EQ(attributes, static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(L"C:\\link", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  // For an entry with the reparse point attribute, this field holds the reparse tag, which tells a
  // symbolic link from other kinds.
  EXPECT_EQ(data.dwReserved0, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
  FindClose(search);
  // Only the link may go; the file in the target folder must still be there afterwards.
  EXPECT_TRUE(RemoveDirectoryW(L"C:\\link"));
  EXPECT_EQ(GetFileAttributesW(L"C:\\link"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(L"C:\\target\\keep.txt"), INVALID_FILE_ATTRIBUTES);
}

// FILE_FLAG_OPEN_REPARSE_POINT opens a final link itself: the handle holds the link, never
// its target, and nothing is written through it.
TEST(Folders, OpenReparsePointOpensTheLinkItself) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\target", nullptr);
  Touch(L"C:\\target\\file.txt");
  std::filesystem::create_directory_symlink(machine.drive_c() / "target", machine.drive_c() / "folder-link");
  std::filesystem::create_symlink(machine.drive_c() / "target" / "file.txt", machine.drive_c() / "file-link");
  // Backup semantics are what lets CreateFileW open a folder at all; the second flag stops it from
  // following a final link.
  const DWORD itself = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

  // Shares reading but not deletion, so the link can't be removed while this handle is open.
  HANDLE link = CreateFileW(L"C:\\folder-link", FILE_LIST_DIRECTORY, FILE_SHARE_READ, nullptr, OPEN_EXISTING, itself,
                            nullptr);
  ASSERT_NE(link, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(RemoveDirectoryW(L"C:\\folder-link"));  // the link is held
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(MoveFileW(L"C:\\target", L"C:\\moved"));  // its target is not
  CloseHandle(link);
  // Puts the folder back, because file-link points into it and is followed at the end of the test.
  ASSERT_TRUE(MoveFileW(L"C:\\moved", L"C:\\target"));

  // Opening the link itself for writing is refused under each of these dispositions. CREATE_NEW
  // reports that the name exists, the others that access is denied.
  const struct {
    DWORD access, disposition, error;
  } refused[] = {
      {GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
      {GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(CreateFileW(L"C:\\file-link", c.access, 0, nullptr, c.disposition, itself, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  HANDLE followed = CreateFileW(L"C:\\file-link", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(followed, INVALID_HANDLE_VALUE);  // without the flag the link is followed, as on Windows
  CloseHandle(followed);
}

// A folder held by a handle without delete sharing can be neither removed nor renamed.
TEST(Folders, AHeldFolderCannotBeRemovedOrRenamed) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\held", nullptr);
  // Reading and writing are shared, so the refusals below come from the absent FILE_SHARE_DELETE
  // alone. Closing the handle lifts them.
  HANDLE held = CreateFileW(L"C:\\held", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(RemoveDirectoryW(L"C:\\held"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(L"C:\\held", L"C:\\other"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_TRUE(RemoveDirectoryW(L"C:\\held"));
}

TEST(Folders, MoveAndCopyFollowWindowsRules) {
  TempMachine machine;
  Touch(L"C:\\a.txt");
  Touch(L"C:\\b.txt");
  // MoveFileW never replaces a target; the next call needs the explicit flag, and leaves b.txt as
  // the only one of the two.
  EXPECT_FALSE(MoveFileW(L"C:\\a.txt", L"C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExW(L"C:\\a.txt", L"C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
  // The target name matches the source itself when case is ignored, and this must not count as an
  // existing file in the way.
  EXPECT_TRUE(MoveFileW(L"C:\\b.txt", L"C:\\B.TXT")) << "a change of case renames";
  EXPECT_TRUE(std::filesystem::exists(machine.drive_c() / "B.TXT"));
  ASSERT_TRUE(SetFileAttributesW(L"C:\\B.TXT", FILE_ATTRIBUTE_READONLY));
  // TRUE makes the copy fail if the target exists: this first one succeeds, the repeat below gives
  // ERROR_FILE_EXISTS.
  EXPECT_TRUE(CopyFileW(L"C:\\B.TXT", L"C:\\copy.txt", TRUE));
  EXPECT_TRUE(GetFileAttributesW(L"C:\\copy.txt") & FILE_ATTRIBUTE_READONLY) << "the copy keeps the attributes";
  EXPECT_FALSE(CopyFileW(L"C:\\B.TXT", L"C:\\copy.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // Replacing is allowed here, but copy.txt took over the read-only attribute from its source and
  // is protected by it.
  EXPECT_FALSE(CopyFileW(L"C:\\B.TXT", L"C:\\copy.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "a read-only target is not replaced";
}

TEST(Volumes, DrivesTypesAndTheFreeSpaceOverride) {
  TempMachine machine("[Drives]\nC=drive_c,fixed,free=52428800\nE=usb,removable\n");
  wchar_t drives[64];
  DWORD length = GetLogicalDriveStringsW(64, drives);
  // Two strings of four characters, each with its null, make 8; the closing null is not counted.
  // The explicit 8 keeps the wstring from ending at the first null.
  EXPECT_EQ(std::wstring(drives, length), std::wstring(L"C:\\\0E:\\\0", 8));
  // The size needed does include the closing null: 8 + 1 = 9.
  EXPECT_EQ(GetLogicalDriveStringsW(3, drives), 9u) << "too small: the size needed";
  EXPECT_EQ(GetDriveTypeW(L"C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveTypeW(L"E:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
  EXPECT_EQ(GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  ULARGE_INTEGER available{}, total{}, free{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, &total, &free));
  EXPECT_EQ(free.QuadPart, 52428800u);
  EXPECT_EQ(available.QuadPart, 52428800u);
  EXPECT_GE(total.QuadPart, free.QuadPart);
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"E:\\", &available, &total, &free));
  EXPECT_GT(free.QuadPart, 0u) << "without an override: the host's figure";
  // On Windows this mode makes a critical error fail the call instead of showing a dialog. The old
  // mode is put back below, and that call returns the one set here.
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_FALSE(GetDiskFreeSpaceExW(L"Q:\\", &available, &total, &free));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(SetErrorMode(previous), static_cast<UINT>(SEM_FAILCRITICALERRORS));
}

TEST(PathNames, FullPathNamesAndTheTemporaryFolder) {
  TempMachine machine("[System]\nUserName=lei\n[Drives]\nC=drive_c,fixed\n");
  wchar_t buffer[MAX_PATH];
  LPWSTR filePart = nullptr;
  // `.` drops out and `..` cancels b, which leaves the 10 characters of C:\a\c.txt, the null not
  // counted.
  EXPECT_EQ(GetFullPathNameW(L"C:\\a\\.\\b\\..\\c.txt", MAX_PATH, buffer, &filePart), 10u);
  EXPECT_STREQ(buffer, L"C:\\a\\c.txt");
  EXPECT_STREQ(filePart, L"c.txt");
  // The trailing backslash is kept, so there is no file part and the pointer is set to null.
  EXPECT_EQ(GetFullPathNameW(L"C:\\a\\b\\", MAX_PATH, buffer, &filePart), 7u);
  EXPECT_STREQ(buffer, L"C:\\a\\b\\");
  EXPECT_EQ(filePart, nullptr);
  // The text has 6 characters; the size needed adds the null.
  EXPECT_EQ(GetFullPathNameW(L"C:\\abc", 3, buffer, nullptr), 7u) << "too small: the size needed";
  DWORD length = GetTempPathW(MAX_PATH, buffer);
  // The user folder comes from UserName in the settings, and the folder must already exist, not
  // just be named.
  EXPECT_STREQ(buffer, L"C:\\Users\\lei\\AppData\\Local\\Temp\\");
  EXPECT_EQ(length, std::wcslen(buffer));
  EXPECT_TRUE(PathIsDirectoryW(buffer));
}

}  // namespace
