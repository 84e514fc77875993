/*
 * Packs and unpacks the fields of an argument block byte by byte, so the result does not depend on
 * the host's byte order. The reader's public calls go through Unsigned, which alone checks the
 * space left for fixed-size fields. Fields must be read in the order they were written.
 */
#include "ArgBlock.h"

BlockWriter& BlockWriter::String(const std::string& text) {
  uint32_t size = static_cast<uint32_t>(text.size());
  // Low byte first: a size of 300 goes out as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  bytes_ += text;
  return *this;
}

BlockReader::BlockReader(const char* data, int length)
    : at_(reinterpret_cast<const unsigned char*>(data)), left_(data && length > 0 ? length : 0) {}

std::optional<uint64_t> BlockReader::Unsigned(int size) {
  // A short block moves nothing, so Left still tells what remains.
  if (left_ < size) return std::nullopt;
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(at_[i]) << (8 * i);
  at_ += size;
  left_ -= size;
  return value;
}

std::optional<int64_t> BlockReader::Int64() {
  auto value = Unsigned(8);
  if (!value) return std::nullopt;
  return static_cast<int64_t>(*value);
}

std::optional<int32_t> BlockReader::Int32() {
  auto value = Unsigned(4);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(*value));
}

std::optional<bool> BlockReader::Bool() {
  auto value = Unsigned(1);
  if (!value) return std::nullopt;
  return *value != 0;
}

std::optional<std::string> BlockReader::String() {
  auto size = Unsigned(4);
  // The count is compared before any cast, so a huge one cannot turn negative.
  if (!size || *size > static_cast<uint64_t>(left_)) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(at_), static_cast<size_t>(*size));
  at_ += *size;
  left_ -= static_cast<int>(*size);
  return text;
}
