/*
 * Opens a zip by finding its end record from the back and walking the central directory into a
 * list of entries. Reading looks a name up in that list, follows its offset to the local header,
 * then copies or inflates the data and checks the result's CRC. Only a view of the archive bytes
 * is kept, while unpacked data is returned in a buffer of its own.
 */
#include "resources/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace skinui {
namespace {

constexpr uint32_t kEndOfDirectorySig = 0x06054b50;
constexpr uint32_t kDirectoryEntrySig = 0x02014b50;
constexpr uint32_t kLocalHeaderSig = 0x04034b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncryptedFlag = 1;

// These readers do no bounds check; callers make sure that the record fits first.
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::string NormalName(std::string_view name) {
  std::string out(name);
  // "Skin\Main.XML" and "skin/main.xml" both become "skin/main.xml".
  for (char& c : out) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The end-of-directory record sits in the last 22 bytes plus an optional comment.
std::optional<size_t> FindEndOfDirectory(std::span<const uint8_t> b) {
  if (b.size() < kEndOfDirectorySize) return std::nullopt;
  // The comment length is a 16-bit field, so the record starts at most 22 + 65535 bytes before the
  // end.
  size_t lowest = b.size() > kEndOfDirectorySize + 0xFFFF ? b.size() - kEndOfDirectorySize - 0xFFFF : 0;
  // Starting one too high lets the decrement in the condition test the last possible position
  // first and still reach offset 0 without wrapping.
  for (size_t at = b.size() - kEndOfDirectorySize + 1; at-- > lowest;)
    if (Le32(b, at) == kEndOfDirectorySig) return at;
  return std::nullopt;
}

// Deflate expands at most 1032 to 1; a size beyond that is a lie of a damaged directory.
constexpr uint64_t kMaxDeflateRatio = 1032;

std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> packed, uint32_t size) {
  // Checked before allocating: 10 packed bytes can claim at most 10320, so a false size cannot
  // demand a huge buffer.
  if (size > packed.size() * kMaxDeflateRatio) return std::nullopt;
  std::vector<uint8_t> out(size_t(size) + 1);  // one spare byte so an empty entry still has room
  z_stream z{};
  // Negative window bits select raw deflate, since zip entries carry no zlib header.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = uInt(packed.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  int rc = inflate(&z, Z_FINISH);
  // The stream must end exactly at the declared size; the spare byte lets a longer one show itself
  // as size + 1.
  bool complete = rc == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  if (!complete) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace

bool ZipArchive::Open(std::span<const uint8_t> bytes) {
  bytes_ = {};
  entries_.clear();
  auto end = FindEndOfDirectory(bytes);
  if (!end) return false;
  uint16_t count = Le16(bytes, *end + 10);
  uint32_t dirSize = Le32(bytes, *end + 12);
  uint32_t at = Le32(bytes, *end + 16);
  // Added in 64 bits so that large 32-bit fields cannot wrap past the check.
  if (uint64_t(at) + dirSize > *end) return false;
  std::vector<Entry> entries;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + kDirectoryEntrySize > *end || Le32(bytes, at) != kDirectoryEntrySig) return false;
    Entry e;
    e.flags = Le16(bytes, at + 8);
    e.method = Le16(bytes, at + 10);
    e.crc = Le32(bytes, at + 16);
    e.packedSize = Le32(bytes, at + 20);
    e.size = Le32(bytes, at + 24);
    uint16_t nameLen = Le16(bytes, at + 28);
    // Name, extra field and comment follow the fixed 46 bytes: an 8-byte name alone puts the next
    // entry 54 bytes on.
    size_t next = size_t(at) + kDirectoryEntrySize + nameLen + Le16(bytes, at + 30) + Le16(bytes, at + 32);
    e.localOffset = Le32(bytes, at + 42);
    if (next > *end) return false;
    e.name.assign(reinterpret_cast<const char*>(&bytes[at + kDirectoryEntrySize]), nameLen);
    entries.push_back(std::move(e));
    at = uint32_t(next);
  }
  // Stored only after the whole directory was read, so a bad entry leaves the archive empty.
  bytes_ = bytes;
  entries_ = std::move(entries);
  return true;
}

const ZipArchive::Entry* ZipArchive::Find(std::string_view name) const {
  std::string wanted = NormalName(name);
  // With duplicate names, the first in directory order wins.
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return NormalName(e.name) == wanted; });
  return it == entries_.end() ? nullptr : &*it;
}

std::vector<std::string> ZipArchive::Names() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

std::optional<std::span<const uint8_t>> ZipArchive::PackedData(const Entry& e) const {
  size_t at = e.localOffset;
  if (at + kLocalHeaderSize > bytes_.size() || Le32(bytes_, at) != kLocalHeaderSig) return std::nullopt;
  // The local header has its own name and extra lengths, and the extra field may differ from the
  // directory's, so the data start is computed from here.
  size_t data = at + kLocalHeaderSize + Le16(bytes_, at + 26) + Le16(bytes_, at + 28);
  if (data + e.packedSize > bytes_.size()) return std::nullopt;
  return bytes_.subspan(data, e.packedSize);
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e || (e->flags & kEncryptedFlag)) return std::nullopt;
  auto packed = PackedData(*e);
  if (!packed) return std::nullopt;
  std::optional<std::vector<uint8_t>> out;
  // A stored entry whose two sizes differ matches neither branch and is refused below.
  if (e->method == kStored && e->packedSize == e->size)
    out.emplace(packed->begin(), packed->end());
  else if (e->method == kDeflated)
    out = Inflate(*packed, e->size);
  if (!out || crc32(0L, out->data(), uInt(out->size())) != e->crc) return std::nullopt;
  return out;
}

}  // namespace skinui
