// Which stored entry names the extraction accepts: nothing may land outside the
// destination folder.
#include <gtest/gtest.h>

#include "install/entry_name.h"

// Going up is fine while the path stays at or below the destination: "a\\..\\b.txt" goes one down
// and one up. Dots inside a longer name, as in "..x", do not climb.
TEST(EntryName, AcceptsNamesThatStayInsideTheDestination) {
  for (const wchar_t* name : {L"Launch.exe", L"2.25.0.337\\Corvexa.exe", L"a\\b\\c.txt", L"a\\..\\b.txt",
                              L".\\a.txt", L"a\\.\\b", L"...\\x", L"..x", L"a..b\\c", L"x..", L""}) {
    EXPECT_TRUE(IsSafeEntryName(name)) << "refused: " << name;
  }
}

TEST(EntryName, RefusesAbsoluteDriveStreamAndClimbingNames) {
  // "a\\..\\..\\evil.txt" goes one down and two up. "C:evil.exe" has no root but still names a
  // drive, and ".. " counts as ".." because Windows drops the trailing space.
  for (const wchar_t* name : {L"\\Windows\\evil.dll", L"/etc/evil", L"\\\\server\\share\\x", L"C:\\evil.exe",
                              L"C:evil.exe", L"Launch.exe:stream", L"a\\b.txt:Zone.Identifier", L"..\\evil.txt",
                              L"..", L"a\\..\\..\\evil.txt", L"a/../../evil.txt", L".. \\evil.txt",
                              L"2.25.0.337\\..\\..\\..\\Windows\\x.dll"}) {
    EXPECT_FALSE(IsSafeEntryName(name)) << "accepted: " << name;
  }
}
