// Read-only view of a zip archive held in memory (a module resource). Reads the central
// directory once; entries are stored or deflated. The bytes must outlive the archive.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skinui {

class ZipArchive {
 public:
  // Empty archive; Open replaces the content. False (and empty) on a malformed directory.
  bool Open(std::span<const uint8_t> bytes);
  bool IsOpen() const { return !bytes_.empty(); }

  // The unpacked bytes of an entry (names compare case-insensitively, "/" or "\" alike);
  // nullopt when missing, encrypted, of another method, or failing its CRC.
  std::optional<std::vector<uint8_t>> Read(std::string_view name) const;
  // The entry names as the directory spells them, in directory order.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string name;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t packedSize = 0;
    uint32_t size = 0;
    uint32_t localOffset = 0;
  };
  const Entry* Find(std::string_view name) const;
  std::optional<std::span<const uint8_t>> PackedData(const Entry& entry) const;

  std::span<const uint8_t> bytes_;
  std::vector<Entry> entries_;
};

}  // namespace skinui
