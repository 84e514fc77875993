// GetFileSecurityW/SetFileSecurityW on the emulated drives: drive-root defaults,
// inheritance into new folders and files, auto-inheritance and protection.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;

// Checks how the access lists of files and folders are stored, read back and inherited on a
// temporary machine's C: drive. Lists are written down as vectors of this plain form: WriteDacl
// packs one into a binary ACL and descriptor for SetFileSecurityW, and ReadDacl fetches a
// descriptor and unpacks it again, so that a test can compare whole lists, order included. Several
// tests write a parent's list first and then create the children whose lists they read, because
// the parent's flags decide what the children get. The remaining tests cover the command-line
// tool, the error codes and the owner.
struct Entry {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::wstring sid;
  // Compares all four fields, and through them lets EXPECT_EQ compare vectors of entries.
  bool operator==(const Entry&) const = default;
};

// gtest prints entries with this when a comparison fails. The BYTE fields are cast to int because
// they would otherwise print as characters, and the stream is set back to decimal after the mask.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << int(e.type) << "/" << int(e.flags) << "/" << std::hex << e.mask << std::dec << "/"
             << winlayer::ToUtf8(e.sid);
}

// The control bits are those of the descriptor as read, so SE_SELF_RELATIVE is among them although
// no test writes it.
struct Dacl {
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  std::vector<Entry> entries;
};

std::wstring SidText(PSID sid) {
  LPWSTR text = nullptr;
  EXPECT_TRUE(ConvertSidToStringSidW(sid, &text));
  std::wstring result = text;
  // The conversion allocated the text for its caller; `result` already holds a copy.
  LocalFree(text);
  return result;
}

std::vector<Entry> EntriesOf(PACL acl) {
  std::vector<Entry> entries;
  // A null list yields no entries, so it looks the same here as an empty one.
  for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
    LPVOID ace = nullptr;
    EXPECT_TRUE(GetAce(acl, i, &ace));
    // Allowed and denied entries share one layout (header, mask, SID), so this cast serves both
    // types the tests use.
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    entries.push_back({allowed->Header.AceType, allowed->Header.AceFlags, allowed->Mask, SidText(&allowed->SidStart)});
  }
  return entries;
}

// Reads the DACL the way callers do: size first, then the descriptor.
std::vector<BYTE> ReadDescriptor(const std::wstring& path) {
  DWORD needed = 0;
  // With no buffer the call has to fail and report the size needed, which then sets the size of
  // the vector.
  EXPECT_FALSE(GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> sd(needed);
  EXPECT_TRUE(GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, sd.data(), needed, &needed));
  return sd;
}

Dacl ReadDacl(const std::wstring& path) {
  std::vector<BYTE> sd = ReadDescriptor(path);
  Dacl dacl;
  DWORD revision;
  EXPECT_TRUE(GetSecurityDescriptorControl(sd.data(), &dacl.control, &revision));
  BOOL present = FALSE, defaulted = FALSE;
  PACL acl = nullptr;
  EXPECT_TRUE(GetSecurityDescriptorDacl(sd.data(), &present, &acl, &defaulted));
  EXPECT_TRUE(present);
  // `acl` points into `sd`, so the entries are copied out while that vector is still alive.
  dacl.entries = EntriesOf(acl);
  return dacl;
}

// Writes a DACL of `entries` with the given control bits.
BOOL WriteDacl(const std::wstring& path, const std::vector<Entry>& entries, SECURITY_DESCRIPTOR_CONTROL bits) {
  // The whole buffer becomes the list's size, so 512 bytes minus the 8-byte header is the room for
  // all entries of one call.
  alignas(8) BYTE buffer[512];
  auto* acl = reinterpret_cast<PACL>(buffer);
  EXPECT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION));
  for (const auto& e : entries) {
    PSID sid = nullptr;
    EXPECT_TRUE(ConvertStringSidToSidW(e.sid.c_str(), &sid));
    // Four bytes of header, four of mask, then the SID: a 16-byte SID such as that of kUsers gives
    // an entry of 24 bytes.
    std::vector<BYTE> ace(8 + GetLengthSid(sid));
    auto* header = reinterpret_cast<ACE_HEADER*>(ace.data());
    *header = {e.type, e.flags, static_cast<WORD>(ace.size())};
    std::memcpy(ace.data() + 4, &e.mask, 4);
    std::memcpy(ace.data() + 8, sid, GetLengthSid(sid));
    // MAXDWORD appends at the end, so the list keeps the order of `entries`. Nothing is sorted,
    // and tests must pass explicit entries ahead of inherited ones themselves.
    EXPECT_TRUE(AddAce(acl, ACL_REVISION, MAXDWORD, ace.data(), static_cast<DWORD>(ace.size())));
    LocalFree(sid);
  }
  SECURITY_DESCRIPTOR sd;
  EXPECT_TRUE(InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
  EXPECT_TRUE(SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE));
  // `bits` serves as both the mask and the value, so it may hold only settable bits; 0 changes
  // nothing. SE_DACL_PRESENT is not one of them and comes from setting the list above.
  EXPECT_TRUE(SetSecurityDescriptorControl(&sd, bits, bits));
  // The descriptor points at the list in `buffer`, and both live until this call returns. The
  // result is passed on for the caller to assert.
  return SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, &sd);
}

// ASSERT macros need a function returning void, and on failure they leave only this helper, not
// the test that called it.
void CreateFolder(const std::wstring& path) { ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)); }

void CreateFile(const std::wstring& path) {
  // CREATE_NEW fails if the file exists, so the list read later belongs to a file made under the
  // current parent list.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

// Because these are constants, a combination such as OI | CI, which has type int, may still be
// narrowed to a BYTE inside a braced Entry.
constexpr BYTE OI = OBJECT_INHERIT_ACE, CI = CONTAINER_INHERIT_ACE, IO = INHERIT_ONLY_ACE, NP = NO_PROPAGATE_INHERIT_ACE,
               ID = INHERITED_ACE;
constexpr BYTE ALLOW = ACCESS_ALLOWED_ACE_TYPE, DENY = ACCESS_DENIED_ACE_TYPE;
// 0x1200A9 is FILE_GENERIC_READ (0x120089) combined with FILE_GENERIC_EXECUTE (0x1200A0).
constexpr ACCESS_MASK kFull = FILE_ALL_ACCESS, kReadExecute = 0x1200A9;
const std::wstring kAdmins = L"S-1-5-32-544", kSystem = L"S-1-5-18", kUsers = L"S-1-5-32-545", kGuests = L"S-1-5-32-546",
                   kEveryone = L"S-1-1-0";

// What everything below a drive root inherits from it.
std::vector<Entry> RootEntriesAsInherited(BYTE flags) {
  // Only the flags differ between uses: OI | CI for the root itself, ID added to them for a
  // folder, and ID alone for a file, which has nothing to pass on.
  return {{ALLOW, flags, kFull, kAdmins}, {ALLOW, flags, kFull, kSystem}, {ALLOW, flags, kReadExecute, kUsers}};
}

class FileSecurity : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the machine is constructed before the test body
  // and destroyed after it.
  TempMachine machine_;
};

TEST_F(FileSecurity, DriveRootCarriesInheritableDefaults) {
  Dacl root = ReadDacl(L"C:\\");
  // The root has no parent to inherit from, so SE_DACL_AUTO_INHERITED is missing here, as is the
  // ID flag in its entries.
  EXPECT_EQ(root.control, SE_SELF_RELATIVE | SE_DACL_PRESENT);
  EXPECT_EQ(root.entries, RootEntriesAsInherited(OI | CI));
}

TEST_F(FileSecurity, NewFolderAndFileInheritWithGenericRightsSplit) {
  CreateFolder(L"C:\\App");
  Dacl app = ReadDacl(L"C:\\App");
  EXPECT_EQ(app.control, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED);
  EXPECT_EQ(app.entries, RootEntriesAsInherited(OI | CI | ID));

  // An explicit inheritable entry with a generic right, kept ahead of the inherited ones.
  std::vector<Entry> written = app.entries;
  written.insert(written.begin(), {ALLOW, OI | CI, GENERIC_ALL, kUsers});
  ASSERT_TRUE(WriteDacl(L"C:\\App", written, SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED));
  // The request derives the inherited entries anew from the root, which has not changed, so the
  // list comes back exactly as written.
  EXPECT_EQ(ReadDacl(L"C:\\App").entries, written);

  CreateFolder(L"C:\\App\\Sub");
  CreateFile(L"C:\\App\\readme.txt");
  // An inheritable generic right reaches a folder as two entries: one in force there, with
  // GENERIC_ALL mapped to kFull and no inheritance flags, and an inherit-only one that keeps
  // GENERIC_ALL for what is created below. The root's entries hold specific rights already and
  // stay single.
  std::vector<Entry> folder = {{ALLOW, ID, kFull, kUsers}, {ALLOW, OI | CI | IO | ID, GENERIC_ALL, kUsers}};
  for (auto& e : RootEntriesAsInherited(OI | CI | ID)) folder.push_back(e);
  EXPECT_EQ(ReadDacl(L"C:\\App\\Sub").entries, folder);
  // A file passes nothing on, so it gets only the entry that is in force.
  std::vector<Entry> file = {{ALLOW, ID, kFull, kUsers}};
  for (auto& e : RootEntriesAsInherited(ID)) file.push_back(e);
  Dacl readme = ReadDacl(L"C:\\App\\readme.txt");
  EXPECT_EQ(readme.entries, file);
  EXPECT_EQ(readme.control, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED);
}

TEST_F(FileSecurity, InheritanceFlagsDecideWhatReachesFoldersAndFiles) {
  CreateFolder(L"C:\\Top");
  // Each entry tries another flag combination. SE_DACL_PROTECTED keeps the root's entries out, so
  // the lists expected below come from these four alone.
  ASSERT_TRUE(WriteDacl(L"C:\\Top",
                        {{ALLOW, OI, FILE_GENERIC_READ, kGuests},
                         {DENY, CI | NP, FILE_WRITE_DATA, kEveryone},
                         {ALLOW, CI | IO, FILE_GENERIC_EXECUTE, kUsers},
                         {ALLOW, 0, kFull, kSystem}},
                        SE_DACL_PROTECTED));
  CreateFolder(L"C:\\Top\\Mid");
  CreateFolder(L"C:\\Top\\Mid\\Low");
  CreateFile(L"C:\\Top\\Mid\\f.txt");
  CreateFile(L"C:\\Top\\g.txt");
  // OI alone does not apply to a folder, so it travels on as inherit-only. NP makes the denial
  // count in Mid but strips its CI. The CI | IO entry loses IO and takes effect, and the entry
  // without flags is not passed on.
  EXPECT_EQ(ReadDacl(L"C:\\Top\\Mid").entries,
            (std::vector<Entry>{{ALLOW, OI | IO | ID, FILE_GENERIC_READ, kGuests},
                                {DENY, ID, FILE_WRITE_DATA, kEveryone},
                                {ALLOW, CI | ID, FILE_GENERIC_EXECUTE, kUsers}}));
  // The denial ended at Mid; the other two entries arrive unchanged from there.
  EXPECT_EQ(ReadDacl(L"C:\\Top\\Mid\\Low").entries,
            (std::vector<Entry>{{ALLOW, OI | IO | ID, FILE_GENERIC_READ, kGuests},
                                {ALLOW, CI | ID, FILE_GENERIC_EXECUTE, kUsers}}));
  // Files take only entries with OI. This one comes through Mid's inherit-only copy and loses both
  // OI and IO on arrival.
  EXPECT_EQ(ReadDacl(L"C:\\Top\\Mid\\f.txt").entries,
            (std::vector<Entry>{{ALLOW, ID, FILE_GENERIC_READ, kGuests}}));
  EXPECT_EQ(ReadDacl(L"C:\\Top\\g.txt").entries, (std::vector<Entry>{{ALLOW, ID, FILE_GENERIC_READ, kGuests}}));
}

TEST_F(FileSecurity, ProtectedListStaysProtected) {
  CreateFolder(L"C:\\Locked");
  std::vector<Entry> own = {{ALLOW, OI | CI, kFull, kAdmins}};
  ASSERT_TRUE(WriteDacl(L"C:\\Locked", own, SE_DACL_PROTECTED));
  Dacl locked = ReadDacl(L"C:\\Locked");
  // The root's three entries are absent, because a protected list takes nothing from its parent.
  EXPECT_EQ(locked.entries, own);
  EXPECT_TRUE(locked.control & SE_DACL_PROTECTED);

  // Writing again with the inheritance request does not bring the parent's entries back.
  own.push_back({ALLOW, OI | CI, GENERIC_ALL, kUsers});
  ASSERT_TRUE(WriteDacl(L"C:\\Locked", own, SE_DACL_AUTO_INHERIT_REQ | SE_DACL_PROTECTED));
  locked = ReadDacl(L"C:\\Locked");
  EXPECT_EQ(locked.entries, own);
  EXPECT_TRUE(locked.control & SE_DACL_PROTECTED);

  CreateFolder(L"C:\\Locked\\Inner");
  // Protection ends at Locked itself: Inner inherits from it, but sees nothing of the root. The
  // entry with specific rights stays single, while the generic one is split in two.
  EXPECT_EQ(ReadDacl(L"C:\\Locked\\Inner").entries,
            (std::vector<Entry>{{ALLOW, OI | CI | ID, kFull, kAdmins},
                                {ALLOW, ID, kFull, kUsers},
                                {ALLOW, OI | CI | IO | ID, GENERIC_ALL, kUsers}}));
}

TEST_F(FileSecurity, AutoInheritRequestRederivesInheritedEntries) {
  CreateFolder(L"C:\\Parent");
  CreateFolder(L"C:\\Parent\\Child");
  // The child's list as written carries a stale "inherited" entry; the parent decides.
  ASSERT_TRUE(WriteDacl(L"C:\\Parent\\Child",
                        {{ALLOW, 0, FILE_GENERIC_READ, kGuests}, {ALLOW, ID, kFull, kEveryone}},
                        SE_DACL_AUTO_INHERIT_REQ));
  // The explicit entry stays in front, the entry marked ID is dropped, and the root's three
  // entries, which Parent inherited in turn, follow.
  std::vector<Entry> expected = {{ALLOW, 0, FILE_GENERIC_READ, kGuests}};
  for (auto& e : RootEntriesAsInherited(OI | CI | ID)) expected.push_back(e);
  Dacl child = ReadDacl(L"C:\\Parent\\Child");
  EXPECT_EQ(child.entries, expected);
  EXPECT_TRUE(child.control & SE_DACL_AUTO_INHERITED);

  // Without the request the list is stored as given and no longer auto-inherited.
  ASSERT_TRUE(WriteDacl(L"C:\\Parent\\Child", {{ALLOW, ID, kFull, kEveryone}}, 0));
  child = ReadDacl(L"C:\\Parent\\Child");
  EXPECT_EQ(child.entries, (std::vector<Entry>{{ALLOW, ID, kFull, kEveryone}}));
  // The ID flag of an entry and the control bit are separate: the entry keeps its flag while the
  // bit is off.
  EXPECT_FALSE(child.control & SE_DACL_AUTO_INHERITED);
}

TEST_F(FileSecurity, ObjectsMadeOutsideTheLayerReportWhatTheyWouldInherit) {
  CreateFolder(L"C:\\Made");
  ASSERT_TRUE(WriteDacl(L"C:\\Made", {{ALLOW, OI, kFull, kGuests}}, SE_DACL_PROTECTED));
  // These folders are made directly on the host's file system, so no call of the layer has given
  // them a list. What is read has to be worked out from Made, two levels above `b`.
  fs::create_directories(machine_.drive_c() / "Made" / "a" / "b");
  std::ofstream(machine_.drive_c() / "Made" / "a" / "b" / "c.txt") << "x";
  EXPECT_EQ(ReadDacl(L"C:\\Made\\a\\b").entries, (std::vector<Entry>{{ALLOW, OI | IO | ID, kFull, kGuests}}));
  // The path differs in case from the names on the host, and must still find the same file and the
  // same inherited entry.
  EXPECT_EQ(ReadDacl(L"C:\\made\\A\\B\\C.TXT").entries, (std::vector<Entry>{{ALLOW, ID, kFull, kGuests}}));
}

TEST_F(FileSecurity, WinlayerToolPrintsTheList) {
  CreateFolder(L"C:\\Shown");
  ASSERT_TRUE(WriteDacl(L"C:\\Shown", {{ALLOW, OI | CI, GENERIC_ALL, kUsers}, {DENY, 0, FILE_WRITE_DATA, kGuests}},
                        SE_DACL_PROTECTED));
  // The single quotes keep the shell from treating the backslash as an escape. The tool is a
  // process of its own, so it cannot rely on anything held in this test's memory.
  FILE* pipe = popen(WINLAYER_TOOL " acl 'C:\\Shown'", "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // Zero means the tool ended normally with exit code 0. pclose also waits for it to finish.
  EXPECT_EQ(pclose(pipe), 0);
  // The whole text is compared, column padding included, so a change to the tool's layout has to
  // be repeated here. The generic right on the folder itself is shown as stored, 0x10000000, not
  // mapped to specific rights.
  EXPECT_EQ(output,
            "C:\\Shown\n"
            "Owner:    BUILTIN\\Administrators\n"
            "Control:  DACL_PRESENT DACL_PROTECTED SELF_RELATIVE\n"
            "  ALLOW BUILTIN\\Users                    0x10000000 generic all       OI CI\n"
            "  DENY  BUILTIN\\Guests                   0x00000002                   -\n");
}

TEST_F(FileSecurity, ErrorsOfWindows) {
  DWORD needed = 0;
  // A missing last name and a missing folder on the way to it give different errors.
  EXPECT_FALSE(GetFileSecurityW(L"C:\\missing.txt", DACL_SECURITY_INFORMATION, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(GetFileSecurityW(L"C:\\no\\such.txt", DACL_SECURITY_INFORMATION, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  // Reading the audit list takes a privilege the caller does not hold, even on a path that exists.
  EXPECT_FALSE(GetFileSecurityW(L"C:\\", SACL_SECURITY_INFORMATION, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PRIVILEGE_NOT_HELD));
  // The first byte of a descriptor is its revision; 7 is not a known one.
  BYTE garbage[40] = {7};
  EXPECT_FALSE(SetFileSecurityW(L"C:\\", DACL_SECURITY_INFORMATION, garbage));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SECURITY_DESCR));
}

TEST_F(FileSecurity, OwnerIsReportedAndKept) {
  CreateFolder(L"C:\\Owned");
  DWORD needed = 0;
  // This call is only there to learn the size, which it stores in `needed`.
  GetFileSecurityW(L"C:\\Owned", OWNER_SECURITY_INFORMATION, nullptr, 0, &needed);
  std::vector<BYTE> sd(needed);
  ASSERT_TRUE(GetFileSecurityW(L"C:\\Owned", OWNER_SECURITY_INFORMATION, sd.data(), needed, &needed));
  PSID owner = nullptr;
  BOOL defaulted;
  // `owner` points into `sd`, which therefore has to stay alive while the SID is turned into text.
  ASSERT_TRUE(GetSecurityDescriptorOwner(sd.data(), &owner, &defaulted));
  EXPECT_EQ(SidText(owner), kAdmins);  // the machine's user is an administrator by default
  BOOL present = TRUE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(sd.data(), &present, &dacl, &defaulted));
  EXPECT_FALSE(present);  // not asked for
}

}  // namespace
