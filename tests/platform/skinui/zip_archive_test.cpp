// Zips made by 7zz (stored and deflated) read back through the toolkit's reader.
#include "resources/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. The files to pack lie in its "in" subfolder and the
// archives are written beside it, so an archive does not pack itself.
class ZipArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a literal.
    char pattern[] = "/tmp/skinui-zip-XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ / "in" / "sub");
    // The long run of one letter deflates very well, and it gives the damage test a stretch of
    // bytes it can find again in a stored archive.
    Write(dir_ / "in" / "Skin.xml", std::string(5000, 'a') + "<end/>");
    Write(dir_ / "in" / "progress bar_normal.png", "\x89PNG binary \x01\x02");
    Write(dir_ / "in" / "empty.txt", "");
    Write(dir_ / "in" / "sub" / "nested.txt", "nested");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Packing from inside "in" keeps the entry names relative to it. The method name goes to 7zz and
  // also names the archive, so both kinds can exist in one folder.
  std::vector<uint8_t> Pack(const std::string& method) {
    fs::path zip = dir_ / (method + ".zip");
    std::string cmd = "cd '" + (dir_ / "in").string() + "' && 7zz a -tzip -mm=" + method + " -bso0 -bsp0 '" +
                      zip.string() + "' . >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(zip, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // An absent entry becomes a text of its own, so it can't be confused with an entry of zero
  // bytes, which gives "".
  static std::string Text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
  }

  fs::path dir_;
};

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedEntries) {
  for (const char* method : {"Copy", "Deflate"}) {
    std::vector<uint8_t> bytes = Pack(method);
    skinui::ZipArchive zip;
    ASSERT_TRUE(zip.Open(bytes)) << method;
    EXPECT_EQ(Text(zip.Read("Skin.xml")), std::string(5000, 'a') + "<end/>") << method;
    // Names match in any case.
    EXPECT_EQ(Text(zip.Read("skin.XML")), Text(zip.Read("Skin.xml"))) << method;
    EXPECT_EQ(Text(zip.Read("progress bar_normal.png")), "\x89PNG binary \x01\x02") << method;
    EXPECT_EQ(Text(zip.Read("empty.txt")), "") << method;
    // A backslash in the requested name finds the entry under sub, but the folder is part of the
    // name: "nested.txt" alone finds nothing.
    EXPECT_EQ(Text(zip.Read("sub\\nested.txt")), "nested") << method;
    EXPECT_FALSE(zip.Read("nested.txt")) << method;
    EXPECT_FALSE(zip.Read("Skin-en.xml")) << method;
  }
}

TEST_F(ZipArchiveTest, RefusesDamagedArchivesAndEntries) {
  std::vector<uint8_t> bytes = Pack("Copy");
  skinui::ZipArchive zip;
  // The end record takes at least 22 bytes, so losing 10 leaves it incomplete.
  EXPECT_FALSE(zip.Open(std::span(bytes).first(bytes.size() - 10)));  // end record cut off
  EXPECT_FALSE(zip.IsOpen());
  EXPECT_FALSE(zip.Open({}));

  // A flipped byte inside a stored entry fails its checksum; the other entries still read.
  std::string payload = std::string(5000, 'a');
  // This needs the "Copy" method: stored data lies in the archive unchanged and can be searched
  // for.
  auto at = std::search(bytes.begin(), bytes.end(), payload.begin(), payload.end());
  ASSERT_NE(at, bytes.end());
  *(at + 100) = 'b';
  ASSERT_TRUE(zip.Open(bytes));
  EXPECT_FALSE(zip.Read("Skin.xml"));
  EXPECT_EQ(Text(zip.Read("sub/nested.txt")), "nested");
}

// A deflated entry that claims far more bytes than its data could unpack to is refused
// before anything of that size is set aside.
TEST_F(ZipArchiveTest, RefusesAnEntryClaimingMoreThanItsDataCanHold) {
  std::vector<uint8_t> bytes = Pack("Deflate");
  const std::string name = "Skin.xml";
  const uint8_t signature[] = {'P', 'K', 1, 2};
  auto at = bytes.begin();
  // Looks for the central directory header of Skin.xml. The name starts 46 bytes after the
  // signature; a header with another name is stepped over by one byte and the search goes on.
  while ((at = std::search(at, bytes.end(), std::begin(signature), std::end(signature))) != bytes.end() &&
         !std::equal(name.begin(), name.end(), at + 46))
    ++at;
  ASSERT_NE(at, bytes.end());
  const uint8_t claimed[] = {0x00, 0x00, 0x00, 0xF0};  // 3.75 GiB, little-endian, at offset 24
  std::copy(std::begin(claimed), std::end(claimed), at + 24);
  skinui::ZipArchive zip;
  // Opening succeeds in spite of the false size; the refusal comes when that entry is read, and
  // its neighbour stays readable.
  ASSERT_TRUE(zip.Open(bytes));
  EXPECT_FALSE(zip.Read("Skin.xml"));
  EXPECT_EQ(Text(zip.Read("sub/nested.txt")), "nested");
}

}  // namespace
