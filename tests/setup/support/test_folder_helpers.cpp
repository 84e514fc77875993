// Folder and file helpers on the emulated drive C:.
#include <gtest/gtest.h>

#include <fstream>

#include "acl_util.h"
#include "support/folder_helpers.h"
#include "support/os_info.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace fs = std::filesystem;

namespace {

// Runs the folder helpers on Windows paths and checks the outcome on the host side through
// std::filesystem. Each test has its own TempMachine, and Host maps a relative name to the host
// folder behind drive C:. SetUp runs InitSystemHelpers and looks up the Users SID, which
// HasUsersEntry compares with the DACL entries of a path. MakeFile and MakeTree write their files
// on the host side and turn to the emulated API for the read-only attribute alone.
class FolderHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitSystemHelpers(nullptr));
    users_ = AccountSid(L"Users");
  }
  fs::path Host(const std::string& relative) const { return machine_.drive_c() / relative; }
  bool HasUsersEntry(LPCWSTR path) const { return ExplicitEntriesFor(ReadDacl(path), users_).size() == 1; }
  // Both paths must name the same file: the data goes through relative, the attribute through
  // windowsPath.
  void MakeFile(const std::string& relative, LPCWSTR windowsPath, bool readOnly) {
    fs::create_directories(Host(relative).parent_path());
    std::ofstream(Host(relative)) << "data";
    if (readOnly) {
      ASSERT_TRUE(SetFileAttributesW(windowsPath, FILE_ATTRIBUTE_READONLY));
    }
  }
  // C:\x with read-only files at two depths, an empty folder and a link to C:\outside.
  void MakeTree() {
    MakeFile("x/f1.txt", L"C:\\x\\f1.txt", true);
    MakeFile("x/sub/f2.txt", L"C:\\x\\sub\\f2.txt", false);
    MakeFile("x/sub/deeper/f3.txt", L"C:\\x\\sub\\deeper\\f3.txt", true);
    fs::create_directories(Host("x/empty"));
    MakeFile("outside/keep.txt", L"C:\\outside\\keep.txt", false);
    // The target lies outside C:\x, so a delete that goes through the link shows up as a missing
    // keep.txt.
    fs::create_directory_symlink(Host("outside"), Host("x/link"));
  }

  TempMachine machine_;
  std::vector<BYTE> users_;
};

TEST_F(FolderHelpersTest, CreateFolderTreeStopsAtATrailingBackslashAndGrantsNothing) {
  CreateFolderTree(L"C:\\a\\b\\");
  EXPECT_TRUE(fs::is_directory(Host("a/b")));
  EXPECT_FALSE(HasUsersEntry(L"C:\\a"));
  EXPECT_FALSE(HasUsersEntry(L"C:\\a\\b"));

  const std::wstring tooLong = L"C:\\long\\" + std::wstring(260, L'n');
  CreateFolderTree(tooLong.c_str());
  EXPECT_FALSE(fs::exists(Host("long")));
}

TEST_F(FolderHelpersTest, CreateFolderWithAndWithoutParents) {
  // The parent C:\p is missing, so without leave to make parents the call fails and makes nothing.
  EXPECT_FALSE(CreateFolder(L"C:\\p\\q", false));
  EXPECT_FALSE(fs::exists(Host("p")));
  EXPECT_TRUE(CreateFolder(L"C:\\p\\q\\r", true));
  EXPECT_TRUE(fs::is_directory(Host("p/q/r")));
  for (LPCWSTR path : {L"C:\\p", L"C:\\p\\q", L"C:\\p\\q\\r"}) EXPECT_FALSE(HasUsersEntry(path));
  EXPECT_FALSE(CreateFolder(L"C:\\p\\q\\r", true));  // exists already
}

TEST_F(FolderHelpersTest, CreateSharedFolderGrantsOnTheFolderItselfOnly) {
  EXPECT_TRUE(CreateSharedFolder(L"C:\\Tools\\Apps\\Corvexa"));
  EXPECT_TRUE(HasUsersEntry(L"C:\\Tools\\Apps\\Corvexa"));
  EXPECT_FALSE(HasUsersEntry(L"C:\\Tools"));
  EXPECT_FALSE(HasUsersEntry(L"C:\\Tools\\Apps"));
  EXPECT_FALSE(CreateSharedFolder(L"C:\\Tools\\Apps\\Corvexa"));  // exists already

  // An existing folder (or a link) at the place is no folder made here: nothing is granted.
  fs::create_directories(Host("target"));
  fs::create_directory_symlink(Host("target"), Host("Tools/Apps/linked"));
  EXPECT_FALSE(CreateSharedFolder(L"C:\\Tools\\Apps\\linked"));
  // A grant that went through the link would land on its target, so that is where the entry is
  // looked for.
  EXPECT_FALSE(HasUsersEntry(L"C:\\target"));
}

TEST_F(FolderHelpersTest, DeleteFolderModes) {
  struct Case {
    int mode;
    bool result;
    std::vector<std::string> present, absent;
  };
  // DeleteFilesOnly takes the read-only f1.txt and f3.txt too. DeleteFoldersOnly returns false
  // because x, sub and deeper still hold files and cannot go, while the empty folder and the link
  // do.
  const Case cases[] = {
      {DeleteAll, true, {}, {"x"}},
      {DeleteFilesOnly, true, {"x/sub/deeper", "x/empty", "x/link"}, {"x/f1.txt", "x/sub/f2.txt", "x/sub/deeper/f3.txt"}},
      {DeleteFoldersOnly, false, {"x/f1.txt", "x/sub/f2.txt", "x/sub/deeper/f3.txt"}, {"x/empty", "x/link"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    fs::remove_all(Host("x"));
    fs::remove_all(Host("outside"));
    MakeTree();
    EXPECT_EQ(DeleteFolder(L"C:\\x\\", c.mode), c.result);
    // symlink_status examines the link itself; a plain exists would answer for its target.
    for (const std::string& path : c.present) EXPECT_TRUE(fs::exists(fs::symlink_status(Host(path)))) << path;
    for (const std::string& path : c.absent) EXPECT_FALSE(fs::exists(fs::symlink_status(Host(path)))) << path;
    // The link was never followed.
    EXPECT_TRUE(fs::exists(Host("outside/keep.txt")));
  }
}

// A folder that is itself a link (a user may swap a data folder for one) goes as a link in
// the modes that remove folders and stays in mode 1; its target is never emptied.
TEST_F(FolderHelpersTest, DeleteFolderOnALinkLeavesItsTarget) {
  struct Case {
    int mode;
    LPCWSTR path;
    bool result, linkStays;
  };
  // The paths ending in a backslash matter because a host path with a trailing slash resolves to
  // the link's target. DeleteFoldersOnly succeeds although the target holds a file, as just the
  // link is removed.
  const Case cases[] = {
      {DeleteAll, L"C:\\link", true, false},
      {DeleteAll, L"C:\\link\\", true, false},
      {DeleteFilesOnly, L"C:\\link", true, true},
      {DeleteFoldersOnly, L"C:\\link\\", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    fs::remove_all(Host("outside"));
    fs::remove(Host("link"));
    MakeFile("outside/keep.txt", L"C:\\outside\\keep.txt", false);
    fs::create_directories(Host("outside/empty"));
    fs::create_directory_symlink(Host("outside"), Host("link"));

    EXPECT_EQ(DeleteFolder(c.path, c.mode), c.result);
    EXPECT_EQ(fs::is_symlink(Host("link")), c.linkStays);
    EXPECT_TRUE(fs::exists(Host("outside/keep.txt")));
    EXPECT_TRUE(fs::is_directory(Host("outside/empty")));
  }
}

TEST_F(FolderHelpersTest, DeleteFolderRefusesOddLengths) {
  MakeTree();
  const std::wstring tooLong = L"C:\\x\\" + std::wstring(256, L'n');
  EXPECT_EQ(tooLong.size(), 261u);
  EXPECT_FALSE(DeleteFolder(tooLong.c_str(), DeleteAll));
  EXPECT_FALSE(DeleteFolder(L"C", DeleteAll));
  EXPECT_FALSE(DeleteFolder(nullptr, DeleteAll));
  EXPECT_TRUE(fs::exists(Host("x/f1.txt")));
}

TEST_F(FolderHelpersTest, DeleteFileForceDeletesReadOnlyFiles) {
  MakeFile("ro.txt", L"C:\\ro.txt", true);
  // The plain delete has to fail first, or the file would not show that DeleteFileForce gets past
  // the attribute.
  EXPECT_FALSE(DeleteFileW(L"C:\\ro.txt"));
  EXPECT_TRUE(DeleteFileForce(L"C:\\ro.txt"));
  EXPECT_FALSE(fs::exists(Host("ro.txt")));
  EXPECT_FALSE(DeleteFileForce(L"C:\\ro.txt"));
}

TEST_F(FolderHelpersTest, CreateFileWithFoldersMakesFoldersOnlyForWritingRequests) {
  HANDLE file = CreateFileWithFolders(L"C:\\new\\deep\\file.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, 0, nullptr, true);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(fs::is_regular_file(Host("new/deep/file.txt")));
  EXPECT_FALSE(HasUsersEntry(L"C:\\new\\deep\\file.txt"));
  EXPECT_FALSE(HasUsersEntry(L"C:\\new"));

  // Folders are allowed here, but a read of an existing file has no use for them; the next call
  // wants to write but passes false. Both must fail without leaving a folder.
  EXPECT_EQ(CreateFileWithFolders(L"C:\\other\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr, true),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileWithFolders(L"C:\\third\\file.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr, false),
            INVALID_HANDLE_VALUE);
  EXPECT_FALSE(fs::exists(Host("other")));
  EXPECT_FALSE(fs::exists(Host("third")));
}

}  // namespace
