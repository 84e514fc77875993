// WideCharToMultiByte and MultiByteToWideChar through the machine's code page.
#include <gtest/gtest.h>

#include <string>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Converts text between UTF-16 style wide strings and bytes, in the machine's ANSI code page and
// in UTF-8. The UILanguage of each TempMachine decides what CP_ACP means: 2052 gives 936 and 1033
// gives 1252. Lengths, missing characters and error codes are checked along with the bytes.
TEST(CodePages, ChineseTextThroughCodePage936) {
  TempMachine machine("[System]\nUILanguage=2052\n[Drives]\nC=drive_c,fixed\n");
  EXPECT_EQ(GetACP(), 936u);
  char bytes[16];
  int n = WideCharToMultiByte(CP_ACP, 0, L"科维萨", -1, bytes, sizeof(bytes), nullptr, nullptr);
  EXPECT_EQ(n, 7) << "with the terminating zero";
  EXPECT_STREQ(bytes, "\xBF\xC6\xCE\xAC\xC8\xF8");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"科维萨", 3, nullptr, 0, nullptr, nullptr), 6) << "the size needed";
  wchar_t wide[8];
  n = MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, 8);
  EXPECT_EQ(n, 4);
  EXPECT_STREQ(wide, L"科维萨");
  // Three characters need 6 bytes, so 5 are refused outright with 0 instead of a partial count.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"科维萨", 3, bytes, 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePages, MissingCharactersBecomeTheDefaultCharacter) {
  TempMachine machine("[System]\nUILanguage=1033\n[Drives]\nC=drive_c,fixed\n");
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  char bytes[16] = {};
  BOOL usedDefault = FALSE;
  // Code page 1252 has é as the byte E9 but lacks 科, which becomes "?" and sets usedDefault.
  int n = WideCharToMultiByte(CP_ACP, 0, L"é科x", 3, bytes, sizeof(bytes), nullptr, &usedDefault);
  EXPECT_EQ(std::string(bytes, n), "\xE9?x");
  EXPECT_TRUE(usedDefault);
  n = WideCharToMultiByte(CP_ACP, 0, L"a科", 2, bytes, sizeof(bytes), "#", &usedDefault);
  EXPECT_EQ(std::string(bytes, n), "a#");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, bytes, 16, nullptr, &usedDefault), 0)
      << "UTF-8 takes no default character";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, Utf8BothWays) {
  TempMachine machine;
  char bytes[16];
  int n = WideCharToMultiByte(CP_UTF8, 0, L"科", 1, bytes, sizeof(bytes), nullptr, nullptr);
  EXPECT_EQ(std::string(bytes, n), "\xE7\xA7\x91");
  wchar_t wide[8];
  // The 6 bytes are three of BOM, two letters and one invalid byte, giving four characters; with
  // MB_ERR_INVALID_CHARS such a byte fails the call instead.
  n = MultiByteToWideChar(CP_UTF8, 0, "\xEF\xBB\xBFok\xFF", 6, wide, 8);
  EXPECT_EQ(std::wstring(wide, n), L"\xFEFFok\xFFFD") << "the BOM stays, a bad byte is U+FFFD";
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

}  // namespace
