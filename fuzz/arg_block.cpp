// The launcher's argument-block reader. The first two input bytes give the fields to read
// (two bits each: int64, int32, bool, string); the rest is the block. Reading never reaches
// outside the block and never gives bytes back; a failed read consumes only what the reader
// promises (nothing, or a string's count); and the fields read, written again by the
// launcher's writer, read back to the same values and exactly fill the new block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ArgBlock.h"
#include "fuzz_check.h"

namespace {

using Field = std::variant<int64_t, int32_t, bool, std::string>;

// Reads the fields `kinds` asks for until one fails; the values read.
std::vector<Field> ReadFields(ArgReader& reader, unsigned kinds, int count) {
  std::vector<Field> fields;
  for (int i = 0; i < count; ++i) {
    const int before = reader.left();
    bool ok = false;
    int used = 0;
    switch ((kinds >> (2 * i)) & 3) {
      case 0: {
        int64_t value = 0;
        if ((ok = reader.readInt64(value))) fields.emplace_back(value), used = 8;
        break;
      }
      case 1: {
        int32_t value = 0;
        if ((ok = reader.readInt32(value))) fields.emplace_back(value), used = 4;
        break;
      }
      case 2: {
        bool value = false;
        if ((ok = reader.readBool(value))) fields.emplace_back(value), used = 1;
        break;
      }
      default: {
        std::string value;
        if ((ok = reader.readString(value))) used = 4 + int(value.size()), fields.emplace_back(std::move(value));
        break;
      }
    }
    FUZZ_CHECK(reader.left() >= 0 && reader.left() <= before);
    if (!ok) {
      const int consumed = before - reader.left();
      FUZZ_CHECK(consumed == 0 || (((kinds >> (2 * i)) & 3) == 3 && consumed == 4));
      break;
    }
    FUZZ_CHECK(before - reader.left() == used);
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const unsigned kinds = data[0] | unsigned(data[1]) << 8;
  const char* block = reinterpret_cast<const char*>(data + 2);
  const int length = int(size - 2);

  ArgReader reader(block, length);
  const std::vector<Field> fields = ReadFields(reader, kinds, 8);

  ArgWriter writer;
  for (const Field& field : fields) {
    if (auto* v = std::get_if<int64_t>(&field)) writer.appendInt64(*v);
    else if (auto* w = std::get_if<int32_t>(&field)) writer.appendInt32(*w);
    else if (auto* b = std::get_if<bool>(&field)) writer.appendBool(*b);
    else writer.appendString(std::get<std::string>(field));
  }
  ArgReader again(writer.data(), writer.size());
  FUZZ_CHECK(ReadFields(again, kinds, int(fields.size())) == fields);
  FUZZ_CHECK(again.left() == 0);
  return 0;
}
