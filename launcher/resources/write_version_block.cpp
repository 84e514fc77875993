// Build tool: writes a program's version resource (the VS_VERSIONINFO block) for
//   write_version_block OUTPUT VERSION PRODUCT ORIGINAL_FILENAME
// with VERSION as four dotted numbers. The block holds the fixed file information (file and
// product version, a Windows GUI application) and the US-English Unicode string table
// (FileVersion, ProductVersion, ProductName, OriginalFilename).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void putWord(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void putDword(Bytes& out, uint32_t value) {
  putWord(out, static_cast<uint16_t>(value & 0xFFFF));
  putWord(out, static_cast<uint16_t>(value >> 16));
}

void align(Bytes& out) {
  while (out.size() % 4) out.push_back(0);
}

// ASCII text as zero-terminated UTF-16LE.
Bytes wide(const std::string& text) {
  Bytes out;
  for (char c : text) putWord(out, static_cast<uint8_t>(c));
  putWord(out, 0);
  return out;
}

// One node: length, value length, type, key, value, children, each part 32-bit aligned.
Bytes node(const std::string& key, const Bytes& value, uint16_t valueLength, uint16_t type,
           const std::vector<Bytes>& children) {
  Bytes out(6, 0);
  Bytes name = wide(key);
  out.insert(out.end(), name.begin(), name.end());
  align(out);
  out.insert(out.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    align(out);
    out.insert(out.end(), child.begin(), child.end());
  }
  out[0] = static_cast<uint8_t>(out.size() & 0xFF);
  out[1] = static_cast<uint8_t>(out.size() >> 8);
  out[2] = static_cast<uint8_t>(valueLength & 0xFF);
  out[3] = static_cast<uint8_t>(valueLength >> 8);
  out[4] = static_cast<uint8_t>(type);
  return out;
}

Bytes text(const std::string& key, const std::string& value) {
  Bytes data = wide(value);
  return node(key, data, static_cast<uint16_t>(data.size() / 2), 1, {});
}

Bytes fixedInfo(const unsigned (&v)[4]) {
  Bytes out;
  const uint32_t ms = (v[0] << 16) | v[1], ls = (v[2] << 16) | v[3];
  for (uint32_t value : {0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0u, 0x00040004u, 1u, 0u, 0u, 0u})
    putDword(out, value);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned v[4] = {};
  if (argc != 5 || std::sscanf(argv[2], "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) != 4) {
    std::fprintf(stderr, "usage: write_version_block OUTPUT VERSION PRODUCT ORIGINAL_FILENAME\n");
    return 2;
  }
  const std::string version = argv[2], product = argv[3], original = argv[4];
  Bytes strings = node("040904b0", {}, 0, 1,
                       {text("FileVersion", version), text("ProductVersion", version), text("ProductName", product),
                        text("OriginalFilename", original)});
  Bytes translation;
  putDword(translation, 0x04B00409);  // US English, Unicode (1200)
  Bytes block = node("VS_VERSION_INFO", fixedInfo(v), 52, 0,
                     {node("StringFileInfo", {}, 0, 1, {strings}),
                      node("VarFileInfo", {}, 0, 1, {node("Translation", translation, 4, 0, {})})});
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  return out ? 0 : 1;
}
