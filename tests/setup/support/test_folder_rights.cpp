// Granting "Users" access on files and folders of the emulated drives, through their handles.
#include <gtest/gtest.h>

#include "acl_util.h"
#include "support/folder_rights.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Grants access with GrantFolderRights and compares the folder's DACL before and after, entry by
// entry. Grant opens a path, passes the handle on and closes it, while ReadDacl supplies the
// entries and control flags. The tests cover a grant beside inherited entries, one that replaces
// explicit entries, refused grants, and a folder renamed while its handle is open. They share the
// Users SID that SetUp looks up on the test's own TempMachine.
class FolderRightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    users_ = AccountSid(L"Users");
    ASSERT_FALSE(users_.empty());
  }
  TempMachine machine_;
  std::vector<BYTE> users_;
};

// GrantFolderRights on a handle of path opened as the setup opens a folder it grants on.
bool Grant(LPCWSTR path, LPCWSTR account, DWORD mask) {
  // READ_CONTROL allows reading the present DACL and WRITE_DAC replacing it. Backup semantics are
  // what lets CreateFileW open a folder, and the reparse point flag opens a link itself instead of
  // its target.
  HANDLE object = CreateFileW(path, READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // A failed open is passed on as INVALID_HANDLE_VALUE, so the test with a missing folder relies
  // on GrantFolderRights refusing that handle.
  const bool granted = GrantFolderRights(object, account, mask);
  if (object != INVALID_HANDLE_VALUE) CloseHandle(object);
  return granted;
}

TEST_F(FolderRightsTest, TwiceGivesOneExplicitEntryAndKeepsInheritedOnes) {
  ASSERT_TRUE(CreateDirectoryW(L"C:\\parent", nullptr));
  ASSERT_TRUE(Grant(L"C:\\parent", L"Users", GENERIC_READ));  // inherited by the child
  // The child comes after the grant on its parent because it takes its inherited entries when it
  // is made.
  ASSERT_TRUE(CreateDirectoryW(L"C:\\parent\\child", nullptr));
  const DaclInfo before = ReadDacl(L"C:\\parent\\child");
  ASSERT_TRUE(before.read);
  ASSERT_FALSE(before.entries.empty());
  for (const AceInfo& entry : before.entries) ASSERT_TRUE(entry.flags & INHERITED_ACE);

  ASSERT_TRUE(Grant(L"C:\\parent\\child", L"Users", GENERIC_ALL));
  const DaclInfo once = ReadDacl(L"C:\\parent\\child");
  ASSERT_TRUE(Grant(L"C:\\parent\\child", L"Users", GENERIC_ALL));
  const DaclInfo twice = ReadDacl(L"C:\\parent\\child");
  EXPECT_EQ(twice.entries, once.entries);

  // The new entry first, then every inherited entry in its order (one for Users too).
  ASSERT_EQ(twice.entries.size(), before.entries.size() + 1);
  // The entry carries no INHERITED_ACE, so it is explicit; its two flags pass it on to files and
  // subfolders.
  EXPECT_EQ(twice.entries[0],
            (AceInfo{ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL, users_}));
  EXPECT_EQ(std::vector<AceInfo>(twice.entries.begin() + 1, twice.entries.end()), before.entries);
  EXPECT_EQ(ExplicitEntriesFor(twice, users_).size(), 1u);
  EXPECT_TRUE(twice.control & SE_DACL_AUTO_INHERITED);
}

TEST_F(FolderRightsTest, ReplacesEarlierExplicitEntriesAndKeepsProtection) {
  ASSERT_TRUE(CreateDirectoryW(L"C:\\locked", nullptr));
  const std::vector<BYTE> everyone = AccountSid(L"Everyone");
  ASSERT_FALSE(everyone.empty());
  // A protected DACL: deny Users writing, allow Everyone reading.
  std::vector<BYTE> aclBuffer(256);
  auto* acl = reinterpret_cast<PACL>(aclBuffer.data());
  ASSERT_TRUE(InitializeAcl(acl, DWORD(aclBuffer.size()), ACL_REVISION));
  // This denial has to go: left in place, it would still stop Users from writing after GENERIC_ALL
  // is granted.
  ASSERT_TRUE(AddAccessDeniedAceEx(acl, ACL_REVISION, 0, GENERIC_WRITE, users_.data()));
  ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, 0, GENERIC_READ, const_cast<BYTE*>(everyone.data())));
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  // The descriptor only points to acl, so aclBuffer must live until SetFileSecurityW has been
  // called.
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED));
  ASSERT_TRUE(SetFileSecurityW(L"C:\\locked", DACL_SECURITY_INFORMATION, &descriptor));

  ASSERT_TRUE(Grant(L"C:\\locked", L"Users", GENERIC_ALL));
  const DaclInfo after = ReadDacl(L"C:\\locked");
  // Of the two old entries the one for Users is gone, and Everyone's stays as it was. The new
  // entry follows it, while in the test above it precedes the inherited ones: explicit entries
  // come before inherited ones.
  ASSERT_EQ(after.entries.size(), 2u);
  EXPECT_EQ(after.entries[0], (AceInfo{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ, everyone}));
  EXPECT_EQ(after.entries[1],
            (AceInfo{ACCESS_ALLOWED_ACE_TYPE, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL, users_}));
  EXPECT_TRUE(after.control & SE_DACL_PROTECTED);
}

TEST_F(FolderRightsTest, UnknownAccountOrMissingObjectChangesNothing) {
  ASSERT_TRUE(CreateDirectoryW(L"C:\\plain", nullptr));
  const DaclInfo before = ReadDacl(L"C:\\plain");
  EXPECT_FALSE(Grant(L"C:\\plain", L"No Such Group 1234", GENERIC_ALL));
  EXPECT_EQ(ReadDacl(L"C:\\plain").entries, before.entries);
  EXPECT_FALSE(Grant(L"C:\\missing", L"Users", GENERIC_ALL));
}

TEST_F(FolderRightsTest, TheEntryReachesWhatTheHandleHasOpenNotWhatIsAtTheNameNow) {
  ASSERT_TRUE(CreateDirectoryW(L"C:\\made", nullptr));
  ASSERT_TRUE(CreateDirectoryW(L"C:\\elsewhere", nullptr));
  const DaclInfo elsewhere = ReadDacl(L"C:\\elsewhere");
  // Grant does not share deletion; this handle does, as Windows asks for that before an open
  // folder can be renamed.
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE made = CreateFileW(L"C:\\made", READ_CONTROL | WRITE_DAC, shareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  // The name now leads elsewhere: the folder that was opened is renamed, a link takes its name.
  std::filesystem::rename(machine_.drive_c() / "made", machine_.drive_c() / "moved");
  std::filesystem::create_directory_symlink(machine_.drive_c() / "elsewhere", machine_.drive_c() / "made");
  // A lookup by name would now lead to C:\elsewhere; the handle still refers to the renamed
  // folder.
  EXPECT_TRUE(GrantFolderRights(made, L"Users", GENERIC_ALL));
  CloseHandle(made);
  EXPECT_EQ(ExplicitEntriesFor(ReadDacl(L"C:\\moved"), users_).size(), 1u);
  EXPECT_EQ(ReadDacl(L"C:\\elsewhere").entries, elsewhere.entries);

  // A handle of a link itself grants nothing.
  EXPECT_FALSE(Grant(L"C:\\made", L"Users", GENERIC_ALL));
  EXPECT_EQ(ReadDacl(L"C:\\elsewhere").entries, elsewhere.entries);
}

}  // namespace
