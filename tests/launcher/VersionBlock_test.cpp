// The version resource built into Corvexa.exe, read back node by node as Windows reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Values are little-endian: the bytes 0x34 0x12 read as 0x1234. The caller must make sure that
// both bytes lie inside the block.
uint32_t word(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t dword(const Bytes& b, size_t at) { return word(b, at) | (word(b, at + 2) << 16); }
// Rounds up to a multiple of 4, counted from the start of the block: 38 becomes 40, and 40 stays.
size_t aligned(size_t at) { return (at + 3) & ~size_t(3); }

// Moves the position past the terminating zero, to where padding or the value begins. Only the low
// byte of each unit is kept, which is enough for ASCII text.
std::string wideText(const Bytes& b, size_t& at) {
  std::string text;
  for (; word(b, at) != 0; at += 2) text.push_back(static_cast<char>(word(b, at)));
  at += 2;
  return text;
}

// Walks a node: checks that its length covers its children and records every string and
// binary value under the path of keys.
void walk(const Bytes& b, size_t start, const std::string& path, std::map<std::string, Bytes>& values) {
  // A node begins with three 16-bit fields, followed by its key. The length counts from the node's
  // start.
  const size_t length = word(b, start), valueLength = word(b, start + 2), type = word(b, start + 4);
  ASSERT_LE(start + length, b.size());
  size_t at = start + 6;
  const std::string key = path + "/" + wideText(b, at);
  at = aligned(at);
  // Text values (type 1) give their length in UTF-16 units, binary ones in bytes.
  const size_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
  values[key] = Bytes(b.begin() + at, b.begin() + at + valueBytes);
  at = aligned(at + valueBytes);
  while (at < start + length) {
    walk(b, at, key, values);
    // A child's length leaves out the padding after it, so the next sibling starts at the aligned
    // end.
    at = aligned(at + word(b, at));
  }
  EXPECT_EQ(at, aligned(start + length)) << key;
}

std::string utf16(const Bytes& value) {
  std::string text;
  for (size_t i = 0; i + 1 < value.size() && word(value, i); i += 2) text.push_back(static_cast<char>(word(value, i)));
  return text;
}

}  // namespace

TEST(VersionBlock, CarriesTheVersionsAndNamesOfTheProgram) {
  std::ifstream in(VERSION_BLOCK_FILE, std::ios::binary);
  const Bytes block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The smallest root with its fixed part: 6 bytes of header and 32 of key make 38, aligned to 40,
  // plus 52 bytes of value gives 92.
  ASSERT_GE(block.size(), 92u);
  EXPECT_EQ(word(block, 0), block.size());

  std::map<std::string, Bytes> values;
  walk(block, 0, "", values);
  // A missing key yields an empty value here, which the size check below turns into a failure.
  const Bytes& fixed = values["/VS_VERSION_INFO"];
  ASSERT_EQ(fixed.size(), 52u);
  EXPECT_EQ(dword(fixed, 0), 0xFEEF04BDu);
  // The major number is in the upper 16 bits and the minor in the lower.
  EXPECT_EQ(dword(fixed, 8), (2u << 16) | 25u);  // file version 2.25
  EXPECT_EQ(dword(fixed, 12), 337u);             // .0.337
  EXPECT_EQ(dword(fixed, 16), (2u << 16) | 25u);  // product version
  EXPECT_EQ(dword(fixed, 20), 337u);
  EXPECT_EQ(dword(fixed, 36), 1u);  // an application

  const std::string table = "/VS_VERSION_INFO/StringFileInfo/040904b0/";
  EXPECT_EQ(utf16(values[table + "FileVersion"]), "2.25.0.337");
  EXPECT_EQ(utf16(values[table + "ProductVersion"]), "2.25.0.337");
  EXPECT_EQ(utf16(values[table + "ProductName"]), "Corvexa");
  EXPECT_EQ(utf16(values[table + "OriginalFilename"]), "Corvexa.exe");
  // The language 0x0409 is stored first and the code page 0x04B0 second, so reading both as one
  // number puts the language in the low half. The table's key above has the same pair in reading
  // order.
  EXPECT_EQ(dword(values["/VS_VERSION_INFO/VarFileInfo/Translation"], 0), 0x04B00409u);
}
