/*
 * Grows the writer's buffer at its end and extracts null-terminated strings from raw blocks. The
 * string readers stop at the terminator or the end of the block, whichever comes first, and give
 * empty text for an offset past the end.
 */
#include "shelllink/byte_stream.h"

namespace winlayer {

void ByteWriter::Append(const void* bytes, size_t count) {
  const size_t at = data_.size();
  data_.resize(at + count);
  // An empty source may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (count != 0) std::memcpy(data_.data() + at, bytes, count);
}

void ByteWriter::Zeros(size_t count) { data_.resize(data_.size() + count); }

std::string AnsiStringAt(const BYTE* block, size_t size, size_t offset) {
  std::string text;
  for (size_t i = offset; i < size && block[i]; ++i) text += static_cast<char>(block[i]);
  return text;
}

std::u16string Utf16StringAt(const BYTE* block, size_t size, size_t offset) {
  std::u16string text;
  // Requires a whole pair, so an odd last byte is ignored.
  for (size_t i = offset; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(block[i] | block[i + 1] << 8);
    if (!c) break;
    text += c;
  }
  return text;
}

}  // namespace winlayer
