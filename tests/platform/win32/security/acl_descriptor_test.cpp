// ACLs and security descriptors in their binary formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win32/api.h"

namespace {

// Builds ACLs and security descriptors in memory and checks both the results of the calls and the
// raw bytes they leave behind. SIDs start as text and become byte vectors, entries are added to
// lists held in stack buffers, and those lists are then attached to descriptors. One test goes on
// to turn an absolute descriptor, which points at its parts, into a self-relative one, which holds
// them in a single block. A list or descriptor has to be initialised before anything is put into
// it, and the last error is read straight after the call that failed.
std::vector<BYTE> Sid(const wchar_t* text) {
  PSID sid = nullptr;
  EXPECT_TRUE(ConvertStringSidToSidW(text, &sid));
  std::vector<BYTE> bytes(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
  // The conversion allocated the SID for its caller, so it is freed here, after the bytes have
  // been copied.
  LocalFree(sid);
  return bytes;
}

ACL_SIZE_INFORMATION SizeOf(PACL acl) {
  ACL_SIZE_INFORMATION info{};
  EXPECT_TRUE(GetAclInformation(acl, &info, sizeof info, AclSizeInformation));
  return info;
}

TEST(Acl, EntriesInTheirBinaryLayout) {
  // An ACL is read through DWORD-aligned structures, and a plain BYTE array promises no such
  // alignment.
  alignas(4) BYTE buffer[128];
  auto* acl = reinterpret_cast<PACL>(buffer);
  ASSERT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION));
  EXPECT_EQ(SizeOf(acl).AclBytesInUse, 8u);
  // The list header takes 8 of the 128 bytes, which leaves 120 for entries.
  EXPECT_EQ(SizeOf(acl).AclBytesFree, 120u);

  auto users = Sid(L"S-1-5-32-545");
  auto system = Sid(L"S-1-5-18");
  ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL,
                                    users.data()));
  ASSERT_TRUE(AddAccessDeniedAce(acl, ACL_REVISION, FILE_WRITE_DATA, system.data()));
  EXPECT_EQ(acl->AceCount, 2);
  // An entry is a 4-byte header, a 4-byte mask and the SID. The users SID has two sub-authorities
  // (8 + 2 * 4 = 16 bytes) and the system SID one (12 bytes), so 8 + 24 + 20 = 52 bytes are in
  // use.
  EXPECT_EQ(SizeOf(acl).AclBytesInUse, 8u + (8 + 16) + (8 + 12));
  EXPECT_TRUE(IsValidAcl(acl));

  // First entry: header (type, flags, size), mask, then the SID.
  const BYTE* first = buffer + 8;
  EXPECT_EQ(first[0], ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(first[1], OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
  // The size is a little-endian 16-bit field, so its low byte comes first.
  EXPECT_EQ(first[2] | first[3] << 8, 24);
  DWORD mask;
  std::memcpy(&mask, first + 4, 4);
  EXPECT_EQ(mask, DWORD(GENERIC_ALL));
  EXPECT_EQ(std::memcmp(first + 8, users.data(), users.size()), 0);

  LPVOID second = nullptr;
  ASSERT_TRUE(GetAce(acl, 1, &second));
  EXPECT_EQ(static_cast<ACE_HEADER*>(second)->AceType, ACCESS_DENIED_ACE_TYPE);
  // SidStart is the first DWORD of the SID stored in the entry, so its address serves as the SID
  // pointer.
  EXPECT_TRUE(EqualSid(&static_cast<ACCESS_DENIED_ACE*>(second)->SidStart, system.data()));
  // Indexes count from zero: with two entries, 2 is the first one out of range.
  EXPECT_FALSE(GetAce(acl, 2, &second));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Acl, AddAceInsertsAndDeleteAceRemoves) {
  alignas(4) BYTE source[64], target[64];
  auto* from = reinterpret_cast<PACL>(source);
  auto* to = reinterpret_cast<PACL>(target);
  auto users = Sid(L"S-1-5-32-545");
  auto admins = Sid(L"S-1-5-32-544");
  ASSERT_TRUE(InitializeAcl(from, sizeof source, ACL_REVISION));
  ASSERT_TRUE(InitializeAcl(to, sizeof target, ACL_REVISION));
  ASSERT_TRUE(AddAccessAllowedAce(from, ACL_REVISION, 1, users.data()));
  ASSERT_TRUE(AddAccessAllowedAce(to, ACL_REVISION, 2, admins.data()));
  LPVOID entry = nullptr;
  ASSERT_TRUE(GetAce(from, 0, &entry));
  // Index 0 puts the copy ahead of the administrators entry, so mask 1 is found first. The length
  // comes from the entry's own header, here 24 bytes.
  ASSERT_TRUE(AddAce(to, ACL_REVISION, 0, entry, static_cast<ACE_HEADER*>(entry)->AceSize));
  ASSERT_TRUE(GetAce(to, 0, &entry));
  EXPECT_EQ(static_cast<ACCESS_ALLOWED_ACE*>(entry)->Mask, 1u);
  ASSERT_TRUE(DeleteAce(to, 0));
  // Deletion moves the remaining entry down to index 0. It is fetched again because the old
  // pointer referred to the position of the deleted one.
  ASSERT_TRUE(GetAce(to, 0, &entry));
  EXPECT_EQ(static_cast<ACCESS_ALLOWED_ACE*>(entry)->Mask, 2u);
  EXPECT_EQ(to->AceCount, 1);
  EXPECT_TRUE(IsValidAcl(to));
}

TEST(Acl, RefusesWhatDoesNotFit) {
  // The size is chosen so that the 8-byte header and one 24-byte entry fill the list exactly.
  alignas(4) BYTE buffer[32];
  auto* acl = reinterpret_cast<PACL>(buffer);
  auto users = Sid(L"S-1-5-32-545");
  // Four bytes cannot hold even the 8-byte list header.
  EXPECT_FALSE(InitializeAcl(acl, 4, ACL_REVISION));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_FALSE(InitializeAcl(acl, sizeof buffer, 7));
  ASSERT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION));
  ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, 1, users.data()));  // 8 + 24 = 32: full
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, 1, users.data()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALLOTTED_SPACE_EXCEEDED));
  EXPECT_FALSE(AddAccessAllowedAceEx(acl, ACL_REVISION, 0x20, 1, users.data()));
  BYTE notASid[8] = {9};
  EXPECT_FALSE(AddAccessAllowedAce(acl, ACL_REVISION, 1, notASid));
  // An entry claiming more room than the list has makes it invalid.
  buffer[8 + 2] = 64;
  // Byte 10 is the low byte of the first entry's size, so the entry now claims 64 bytes although
  // only 24 follow the list header.
  EXPECT_FALSE(IsValidAcl(acl));
}

TEST(SecurityDescriptor, AbsoluteToSelfRelativeKeepsTheDacl) {
  alignas(8) BYTE aclBuffer[64];
  auto* acl = reinterpret_cast<PACL>(aclBuffer);
  auto users = Sid(L"S-1-5-32-545");
  auto owner = Sid(L"S-1-5-32-544");
  ASSERT_TRUE(InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION));
  // Flags 3 are OBJECT_INHERIT_ACE (1) and CONTAINER_INHERIT_ACE (2) together.
  ASSERT_TRUE(AddAccessAllowedAceEx(acl, ACL_REVISION, 3, GENERIC_ALL, users.data()));

  SECURITY_DESCRIPTOR absolute;
  ASSERT_TRUE(InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION));
  // An absolute descriptor stores pointers, not copies, so the list and the owner's bytes must
  // outlive it.
  ASSERT_TRUE(SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&absolute, owner.data(), FALSE));
  // The first value names the bits to change and the second gives their new state; passing the
  // same bits twice switches them on.
  ASSERT_TRUE(SetSecurityDescriptorControl(&absolute, SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED,
                                           SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED));
  EXPECT_TRUE(IsValidSecurityDescriptor(&absolute));

  DWORD length = 0;
  // With no buffer the call fails but still reports the length it needs.
  EXPECT_FALSE(MakeSelfRelativeSD(&absolute, nullptr, &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // That is 20 + 16 + 64 = 100 bytes. The list counts with its full AclSize of 64, not with the 32
  // bytes its header and single entry use.
  EXPECT_EQ(length, 20u + 16 + sizeof aclBuffer);  // header, owner, the whole list
  std::vector<BYTE> relative(length);
  ASSERT_TRUE(MakeSelfRelativeSD(&absolute, relative.data(), &length));
  EXPECT_EQ(GetSecurityDescriptorLength(relative.data()), length);
  // The source must be absolute, so a descriptor that is already self-relative is refused.
  EXPECT_FALSE(MakeSelfRelativeSD(relative.data(), relative.data(), &length));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_DESCRIPTOR_FORMAT));

  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(relative.data(), &control, &revision));
  EXPECT_EQ(revision, 1u);
  // The conversion adds SE_SELF_RELATIVE and keeps the rest. SE_DACL_PRESENT was set along with
  // the list, and no "defaulted" bit appears because both setters were given FALSE.
  EXPECT_EQ(control, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED);

  // Both flags start with the opposite of the expected value, so an output left unwritten would be
  // noticed.
  BOOL present = FALSE, defaulted = TRUE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(relative.data(), &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_FALSE(defaulted);
  ASSERT_NE(dacl, nullptr);
  EXPECT_EQ(dacl->AclSize, sizeof aclBuffer);
  // Skips the 8-byte list header and compares the single 24-byte entry.
  EXPECT_EQ(std::memcmp(reinterpret_cast<BYTE*>(dacl) + 8, aclBuffer + 8, 24), 0);
  // Parts of a self-relative descriptor cannot be replaced.
  EXPECT_FALSE(SetSecurityDescriptorDacl(relative.data(), TRUE, acl, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SECURITY_DESCR));
}

TEST(SecurityDescriptor, ControlBitsRule) {
  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  // Each row asks for the bits in `interest` to take the values in `set`. A request is accepted
  // only if `set` stays within `interest` and both hold settable bits.
  struct Case {
    SECURITY_DESCRIPTOR_CONTROL interest, set;
    bool ok;
    SECURITY_DESCRIPTOR_CONTROL after;
  } cases[] = {
      {SE_DACL_PROTECTED, SE_DACL_PROTECTED, true, SE_DACL_PROTECTED},
      {SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED, SE_DACL_AUTO_INHERITED, true, SE_DACL_AUTO_INHERITED},
      {SE_DACL_AUTO_INHERITED, 0, true, 0},
      {SE_DACL_PRESENT, SE_DACL_PRESENT, false, 0},                 // not a settable bit
      {SE_DACL_PROTECTED, SE_DACL_AUTO_INHERITED, false, 0},        // outside the bits of interest
      {SE_SACL_PROTECTED | SE_SACL_AUTO_INHERIT_REQ, SE_SACL_PROTECTED, true, SE_SACL_PROTECTED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetSecurityDescriptorControl(&sd, c.interest, c.set), c.ok) << c.interest << "/" << c.set;
    if (c.ok) {
      EXPECT_EQ(sd.Control, c.after);
    } else {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // Each row starts from cleared control bits, otherwise one row's result would show up in the
    // next row's `after`.
    sd.Control = 0;
  }
  EXPECT_FALSE(InitializeSecurityDescriptor(&sd, 2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_UNKNOWN_REVISION));
}

// A descriptor without a DACL and one with a null DACL both yield no list; only the `present` flag
// tells them apart.
TEST(SecurityDescriptor, NullAndAbsentDacl) {
  SECURITY_DESCRIPTOR sd;
  ASSERT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  BOOL present = TRUE, defaulted = FALSE;
  // Any non-null address will do here: the null expected at the end must then have been written by
  // the call.
  PACL dacl = reinterpret_cast<PACL>(&sd);
  ASSERT_TRUE(GetSecurityDescriptorDacl(&sd, &present, &dacl, &defaulted));
  EXPECT_FALSE(present);
  ASSERT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, nullptr, TRUE));
  ASSERT_TRUE(GetSecurityDescriptorDacl(&sd, &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(dacl, nullptr);
  // With no owner, group or list contents to add, the length is that of the fixed structure alone.
  EXPECT_EQ(GetSecurityDescriptorLength(&sd), sizeof(SECURITY_DESCRIPTOR));
}

}  // namespace
