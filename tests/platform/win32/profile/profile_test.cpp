// GetPrivateProfileStringW and WritePrivateProfileStringW edge cases.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Writes and reads ini files through the profile functions and compares both the returned text and
// the exact bytes left on disk. The tests share this Windows path, but each has its own
// TempMachine, whose drive C gives the host path for the byte checks. The folder is missing at
// first, so a test must create it before a write can succeed.
constexpr const wchar_t* kIni = L"C:\\data\\config.ini";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::wstring Get(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"", DWORD size = 260) {
  wchar_t buffer[260] = {};
  // The count leaves out the terminator, so it is the length of the result. A caller may pass a
  // smaller size to force a cut but not one above 260: with size 4, "value" gives n = 3 and "val".
  DWORD n = GetPrivateProfileStringW(section, key, fallback, buffer, size, kIni);
  return std::wstring(buffer, n);
}

TEST(Profile, MissingFolderFileSectionAndKey) {
  TempMachine machine;
  // A write creates a missing file but not a missing folder.
  EXPECT_FALSE(WritePrivateProfileStringW(L"UPDATE", L"CorvexaNew", L"2.25.0.337", kIni));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Get(L"UPDATE", L"CorvexaNew", L"none  "), L"none") << "the default loses its trailing blanks";
  // The fallback comes back like a stored value; the last error is what tells them apart.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrivateProfileIntW(L"Default", L"LogLevel", 3, kIni), 3u);
  ASSERT_TRUE(CreateDirectoryW(L"C:\\data", nullptr));
  ASSERT_TRUE(WritePrivateProfileStringW(L"UPDATE", L"CorvexaNew", L"2.25.0.337", kIni));
  EXPECT_EQ(Get(L"update", L"corvexanew"), L"2.25.0.337");
  EXPECT_EQ(Get(L"UPDATE", L"Other"), L"");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Get(L"Nope", L"CorvexaNew", L"d"), L"d");
  // The file keeps the spelling used by the write; the lower-case lookup above did not alter it.
  EXPECT_EQ(Bytes(machine.drive_c() / "data" / "config.ini"), "[UPDATE]\r\nCorvexaNew=2.25.0.337\r\n");
}

TEST(Profile, EditsKeepTheRestOfTheFile) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\data", nullptr);
  // The text mixes a comment, blanks around a key, an empty line and a quoted value to show what
  // an edit preserves. The temporary stream is closed at the end of the statement, so the text is
  // on disk before the first read.
  std::ofstream(machine.drive_c() / "data" / "config.ini") << "; settings\r\n[Default]\r\n LogLevel = 4 \r\n\r\n[UPDATE]\r\nA=\"quoted value\"\r\n";
  EXPECT_EQ(GetPrivateProfileIntW(L"Default", L"LogLevel", 3, kIni), 4u);
  EXPECT_EQ(Get(L"UPDATE", L"A"), L"quoted value");
  ASSERT_TRUE(WritePrivateProfileStringW(L"Default", L"Extra", L"1", kIni));
  ASSERT_TRUE(WritePrivateProfileStringW(L"UPDATE", L"A", L"new", kIni));
  ASSERT_TRUE(WritePrivateProfileStringW(L"New", L"K", L"v", kIni));
  // Extra goes after the last entry of its section but before the empty line, A is replaced in
  // place without its old quotes, and the new section lands at the end. The LogLevel line keeps
  // its blanks.
  EXPECT_EQ(Bytes(machine.drive_c() / "data" / "config.ini"),
            "; settings\r\n[Default]\r\n LogLevel = 4 \r\nExtra=1\r\n\r\n[UPDATE]\r\nA=new\r\n[New]\r\nK=v\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(L"Default", L"LogLevel", nullptr, kIni));
  EXPECT_EQ(GetPrivateProfileIntW(L"Default", L"LogLevel", 3, kIni), 3u) << "a null value deletes the key";
  ASSERT_TRUE(WritePrivateProfileStringW(L"UPDATE", nullptr, nullptr, kIni));
  EXPECT_EQ(Get(L"UPDATE", L"A", L"gone"), L"gone") << "a null key deletes the section";
}

TEST(Profile, EnumerationAndTruncation) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\data", nullptr);
  WritePrivateProfileStringW(L"One", L"k1", L"value", kIni);
  WritePrivateProfileStringW(L"One", L"k2", L"v", kIni);
  WritePrivateProfileStringW(L"Two", L"k", L"v", kIni);
  wchar_t buffer[32];
  DWORD n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 32, kIni);
  // Each name takes its letters plus a terminator, so n is 4 + 4 = 8. Comparing n + 1 characters
  // includes the final null that ends the list.
  EXPECT_EQ(std::wstring(buffer, n + 1), std::wstring(L"One\0Two\0\0", 9));
  n = GetPrivateProfileStringW(L"One", nullptr, nullptr, buffer, 32, kIni);
  EXPECT_EQ(std::wstring(buffer, n + 1), std::wstring(L"k1\0k2\0\0", 7));
  // With room for 5 characters, "One" and the two closing nulls fill the buffer, which leaves n =
  // 3.
  n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, 5, kIni);
  EXPECT_EQ(n, 3u) << "a cut list returns size - 2";
  EXPECT_EQ(std::wstring(buffer, 5), std::wstring(L"One\0\0", 5));
  EXPECT_EQ(Get(L"One", L"k1", L"", 4), L"val") << "a cut value returns size - 1";
  n = GetPrivateProfileSectionNamesW(buffer, 32, kIni);
  EXPECT_EQ(n, 8u);
}

TEST(Profile, ChineseTextInTheAnsiCodePageAndUtf16Files) {
  // The language setting decides the code page of a new file. Each of the characters written below
  // takes two bytes there, the first being C3 FB.
  TempMachine machine("[System]\nUILanguage=2052\n[Drives]\nC=drive_c,fixed\n");
  CreateDirectoryW(L"C:\\data", nullptr);
  ASSERT_TRUE(WritePrivateProfileStringW(L"名字", L"产品", L"科维萨", kIni));
  EXPECT_EQ(Bytes(machine.drive_c() / "data" / "config.ini"), "[\xC3\xFB\xD7\xD6]\r\n\xB2\xFA\xC6\xB7=\xBF\xC6\xCE\xAC\xC8\xF8\r\n")
      << "a new file is written in code page 936";
  EXPECT_EQ(Get(L"名字", L"产品"), L"科维萨");
  // The explicit length is needed because the text contains zero bytes: 2 for the byte order mark
  // plus 5 characters of 2 bytes make 12.
  std::ofstream(machine.drive_c() / "data" / "wide.ini", std::ios::binary)
      << std::string("\xFF\xFE[\0A\0]\0\r\0\n\0", 12);
  ASSERT_TRUE(WritePrivateProfileStringW(L"A", L"k", L"科", L"C:\\data\\wide.ini"));
  // The new line adds 5 characters, or 10 bytes, to the 12 already there. The value is U+79D1,
  // stored low byte first as D1 79.
  EXPECT_EQ(Bytes(machine.drive_c() / "data" / "wide.ini"),
            std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xD1\x79\r\0\n\0", 22))
      << "a UTF-16 file stays UTF-16";
}

TEST(Profile, ReadOnlyFilesAreNotWritten) {
  TempMachine machine;
  CreateDirectoryW(L"C:\\data", nullptr);
  WritePrivateProfileStringW(L"S", L"k", L"v", kIni);
  SetFileAttributesW(kIni, FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"k", L"w", kIni));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The refused write must leave the old value readable.
  EXPECT_EQ(Get(L"S", L"k"), L"v");
}

}  // namespace
