// LookupAccountNameW/LookupAccountSidW: the two-call protocol and the machine's accounts.
#include <gtest/gtest.h>

#include <string>

#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Looks up accounts by name and by SID and converts SIDs to text and back. A result holds what one
// LookupAccountNameW call returned, and LookUpTwice fills a pair of them: the first call only asks
// for sizes, and the second uses buffers of exactly those sizes. SIDs are compared as text, so the
// name tests also depend on the conversion that the last test covers separately. Some tests set
// UserName in the machine's settings so that the local user has a known name.
struct Lookup {
  BOOL ok;
  DWORD error;
  DWORD sidSize;
  DWORD domainSize;
  std::wstring sid;
  std::wstring domain;
  SID_NAME_USE use;
};

// Asks for the sizes first, as callers do, then looks the account up with buffers of that size.
std::pair<Lookup, Lookup> LookUpTwice(const std::wstring& name) {
  Lookup first{}, second{};
  DWORD sidSize = 0, domainSize = 0;
  SID_NAME_USE use{};
  first.ok = LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
  first.error = GetLastError();
  first.sidSize = sidSize;
  first.domainSize = domainSize;
  // If the first call fails for another reason the sizes mean nothing, so the second result stays
  // zeroed with ok false.
  if (first.ok || first.error != ERROR_INSUFFICIENT_BUFFER) return {first, second};
  std::vector<BYTE> sid(sidSize);
  // The fill character keeps a domain that the call never wrote from passing for an empty one,
  // which is the expected answer for Everyone.
  std::wstring domain(domainSize, L'?');
  second.ok = LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use);
  second.error = GetLastError();
  second.domainSize = domainSize;
  LPWSTR text = nullptr;
  // The conversion allocates the text, so it is copied into the result and then released with
  // LocalFree.
  if (second.ok && ConvertSidToStringSidW(sid.data(), &text)) {
    second.sid = text;
    LocalFree(text);
  }
  // The buffer includes the terminator. Going through c_str cuts the string there, so it compares
  // equal to a plain name.
  second.domain = domain.c_str();
  second.use = use;
  return {first, second};
}

std::wstring ComputerName() {
  WCHAR name[64];
  DWORD size = 64;
  EXPECT_TRUE(GetComputerNameW(name, &size));
  return name;
}

TEST(LookupAccountName, WellKnownAccountsInTwoCalls) {
  TempMachine machine("[System]\nUserName=pupil\n");
  std::wstring computer = ComputerName();
  // Some accounts appear in several spellings, in other letter case or with the domain in front,
  // and each must give the same SID.
  struct Case {
    std::wstring name, sid, domain;
    SID_NAME_USE use;
  } cases[] = {
      {L"Users", L"S-1-5-32-545", L"BUILTIN", SidTypeAlias},
      {L"users", L"S-1-5-32-545", L"BUILTIN", SidTypeAlias},
      {L"BUILTIN\\Users", L"S-1-5-32-545", L"BUILTIN", SidTypeAlias},
      {L"Administrators", L"S-1-5-32-544", L"BUILTIN", SidTypeAlias},
      {L"SYSTEM", L"S-1-5-18", L"NT AUTHORITY", SidTypeWellKnownGroup},
      {L"nt authority\\system", L"S-1-5-18", L"NT AUTHORITY", SidTypeWellKnownGroup},
      {L"Authenticated Users", L"S-1-5-11", L"NT AUTHORITY", SidTypeWellKnownGroup},
      {L"Everyone", L"S-1-1-0", L"", SidTypeWellKnownGroup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winlayer::ToUtf8(c.name));
    auto [first, second] = LookUpTwice(c.name);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error, DWORD(ERROR_INSUFFICIENT_BUFFER));
    // A SID takes 8 bytes plus 4 for each subauthority. The text has two dashes before the first
    // of these, so S-1-5-32-545 with four dashes has 2 subauthorities and needs 16 bytes.
    EXPECT_EQ(first.sidSize, 8 + 4 * DWORD(std::count(c.sid.begin(), c.sid.end(), L'-') - 2));
    // The size asked for includes the terminator, while the size after success does not: 8 and
    // then 7 for BUILTIN.
    EXPECT_EQ(first.domainSize, c.domain.size() + 1);
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(second.sid, c.sid);
    EXPECT_EQ(second.domain, c.domain);
    EXPECT_EQ(second.domainSize, c.domain.size());
    EXPECT_EQ(second.use, c.use);
  }
}

TEST(LookupAccountName, MachineUserHasAStableLocalSid) {
  TempMachine machine("[System]\nUserName=pupil\n");
  std::wstring computer = ComputerName();
  auto [first, user] = LookUpTwice(L"pupil");
  ASSERT_TRUE(user.ok);
  EXPECT_EQ(user.domain, computer);
  EXPECT_EQ(user.use, SidTypeUser);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(user.sid.rfind(L"S-1-5-21-", 0), 0u);
  EXPECT_EQ(user.sid.substr(user.sid.size() - 5), L"-1001");
  // A second lookup, with the computer name in front and other letter case, must return the same
  // SID.
  EXPECT_EQ(LookUpTwice(computer + L"\\PUPIL").second.sid, user.sid);
  auto [firstDomain, domain] = LookUpTwice(computer);
  EXPECT_EQ(domain.use, SidTypeDomain);
  // The user's SID is the machine's own SID with the relative id 1001 appended.
  EXPECT_EQ(domain.sid + L"-1001", user.sid);
}

TEST(LookupAccountName, UnknownNamesAreNotMapped) {
  TempMachine machine;
  // These cover an unknown name, a known account under the wrong domain, an empty name and an
  // empty domain part.
  for (const wchar_t* name : {L"NoSuchAccount", L"BUILTIN\\SYSTEM", L"", L"\\Users"}) {
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use;
    EXPECT_FALSE(LookupAccountNameW(nullptr, name, nullptr, &sidSize, nullptr, &domainSize, &use));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NONE_MAPPED)) << winlayer::ToUtf8(name);
  }
}

TEST(LookupAccountSid, NamesTheAccount) {
  TempMachine machine;
  PSID users = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-32-545", &users));
  WCHAR name[4], domain[32];
  // Four characters cannot hold "Users". The failed call replaces nameSize with 6, terminator
  // included, and that value is passed on as the capacity of the longer buffer.
  DWORD nameSize = 4, domainSize = 32;
  SID_NAME_USE use;
  EXPECT_FALSE(LookupAccountSidW(nullptr, users, name, &nameSize, domain, &domainSize, &use));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(nameSize, 6u);
  WCHAR longer[6];
  EXPECT_TRUE(LookupAccountSidW(nullptr, users, longer, &nameSize, domain, &domainSize, &use));
  EXPECT_STREQ(longer, L"Users");
  EXPECT_STREQ(domain, L"BUILTIN");
  LocalFree(users);
}

TEST(SidText, RoundTripsAndRejectsMalformedText) {
  // The second text has an authority above 32 bits, a range that is written in hexadecimal, and it
  // must come back in the same form.
  for (const wchar_t* text : {L"S-1-5-32-545", L"S-1-0x123456789ABC-7", L"S-1-5-21-1-2-3-1001", L"S-1-1-0"}) {
    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(text, &sid)) << winlayer::ToUtf8(text);
    EXPECT_TRUE(IsValidSid(sid));
    LPWSTR back = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(sid, &back));
    EXPECT_STREQ(back, text);
    LocalFree(back);
    LocalFree(sid);
  }
  // Among the bad texts, 4294967296 is one more than a 32-bit subauthority can hold, and the last
  // has 16 subauthorities where a SID allows 15.
  for (const wchar_t* text : {L"S-2-5-32", L"S-1-", L"S-1-5-", L"X-1-5", L"S-1-5-4294967296", L"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"}) {
    PSID sid = nullptr;
    EXPECT_FALSE(ConvertStringSidToSidW(text, &sid)) << winlayer::ToUtf8(text);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_SID));
  }
  PSID builtinUsers = nullptr;
  // BU is the two-letter short form for the built-in Users group, and it must equal the SID
  // assembled from its numbers below.
  ASSERT_TRUE(ConvertStringSidToSidW(L"BU", &builtinUsers));
  PSID allocated = nullptr;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0, 0,
                                       &allocated));
  EXPECT_TRUE(EqualSid(builtinUsers, allocated));
  // 8 bytes plus two subauthorities of 4 make 16, so a copy into 12 bytes must fail and one into
  // 16 must work.
  EXPECT_EQ(GetLengthSid(allocated), 16u);
  BYTE copy[16];
  EXPECT_FALSE(CopySid(12, copy, allocated));
  EXPECT_TRUE(CopySid(16, copy, allocated));
  EXPECT_TRUE(EqualSid(copy, allocated));
  // Each SID goes back through the partner of the call that made it: FreeSid after
  // AllocateAndInitializeSid, LocalFree after the text conversion.
  FreeSid(allocated);
  LocalFree(builtinUsers);
}

}  // namespace
