// The payload's top-level names, read from the archive's bytes before anything is
// extracted: they tell the install step what an install of ours put into a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "install/extract/archive_names.h"

namespace {
std::vector<char> ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ArchiveNames, TopLevelNamesOfThePayload) {
  const std::vector<char> archive = ReadBytes(LAYOUT_PAYLOAD);
  ASSERT_FALSE(archive.empty());
  std::vector<std::wstring> names;
  ASSERT_TRUE(Read7zipTopLevelNames(archive.data(), archive.size(), names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"2.25.0.337", L"Launch.exe", L"uninst.exe"}));

  // Bytes that are no archive, or an archive cut short, give nothing.
  std::vector<std::wstring> none;
  EXPECT_FALSE(Read7zipTopLevelNames(archive.data(), archive.size() / 2, none));
  const std::string text = "not an archive";
  EXPECT_FALSE(Read7zipTopLevelNames(text.data(), text.size(), none));
  EXPECT_FALSE(Read7zipTopLevelNames(nullptr, 0, none));
  EXPECT_TRUE(none.empty());
}
