// The agreement's texts: the built-in ones by UI language, and the readers of the
// replacement files (UTF-16LE without its last two bytes, UTF-8 whole), byte-order mark kept.
#include <gtest/gtest.h>

#include <fstream>

#include "app/license.h"
#include "app/text_files.h"
#include "temp_machine.h"
#include "win32/ext/hostpath.h"

namespace {

void WriteBytes(const std::wstring& windowsPath, const std::string& bytes) {
  std::ofstream(winlayer::HostPath(windowsPath).value(), std::ios::binary) << bytes;
}

TEST(LicenseText, EnglishIsTheUtf8ResourceWithoutItsLastByte) {
  TempMachine machine("[System]\nUILanguage=1033\n");
  const std::wstring text = BuiltInLicenseText();
  ASSERT_GT(text.size(), 100u);
  EXPECT_EQ(text.rfind(L"\xFEFF" L"Corvexa End-User License Agreement\r\n", 0), 0u);
  EXPECT_EQ(text.back(), L'\r');  // the final line feed is dropped
}

TEST(LicenseText, ChineseIsTheUtf16ResourceWhole) {
  TempMachine machine("[System]\nUILanguage=2052\n");
  const std::wstring text = BuiltInLicenseText();
  EXPECT_EQ(text.size(), 465u);  // 930 bytes
  EXPECT_EQ(text.rfind(L"\xFEFF科维萨", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

TEST(TextFiles, UnicodeFileLosesItsLastTwoBytes) {
  TempMachine machine;
  WriteBytes(L"C:\\u16.txt", std::string("\xFF\xFE" "A\0" "\x3D\xD8\x00\xDE" "\n\0", 10));
  EXPECT_EQ(ReadUnicodeTextFile(L"C:\\u16.txt"), L"\xFEFF" L"A\U0001F600");
  WriteBytes(L"C:\\one.txt", "x");
  EXPECT_EQ(ReadUnicodeTextFile(L"C:\\one.txt"), L"");
  EXPECT_EQ(ReadUnicodeTextFile(L"C:\\missing.txt"), L"");
}

TEST(TextFiles, Utf8FileIsReadWhole) {
  TempMachine machine;
  WriteBytes(L"C:\\u8.txt", "\xEF\xBB\xBFH\xC3\xA9\n");
  EXPECT_EQ(Utf8ToWide(ReadUtf8TextFile(L"C:\\u8.txt")), L"\xFEFFH\u00E9\n");
  EXPECT_EQ(ReadUtf8TextFile(L"C:\\missing.txt"), "");
}

}  // namespace
