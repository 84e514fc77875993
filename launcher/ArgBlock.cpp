/*
 * Turns typed values into a flat byte block and back. Integers and string counts go through one
 * little-endian helper on each side, and the reading helper also checks the length and moves the
 * cursor. The block carries no type tags, so fields must be read in the order they were appended.
 */
#include "ArgBlock.h"

ArgWriter& ArgWriter::appendInt64(int64_t value) {
  appendLittleEndian(static_cast<uint64_t>(value), 8);
  return *this;
}

ArgWriter& ArgWriter::appendInt32(int32_t value) {
  appendLittleEndian(static_cast<uint32_t>(value), 4);
  return *this;
}

ArgWriter& ArgWriter::appendBool(bool value) {
  bytes.push_back(value ? 1 : 0);
  return *this;
}

ArgWriter& ArgWriter::appendString(const std::string& text) {
  appendLittleEndian(static_cast<uint32_t>(text.size()), 4);
  bytes += text;
  return *this;
}

// Lowest byte first: 0x0102 with a count of 4 becomes 02 01 00 00.
void ArgWriter::appendLittleEndian(uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

ArgReader::ArgReader(const char* data, int length)
    : position(reinterpret_cast<const unsigned char*>(data)), remaining(data && length > 0 ? length : 0) {}

bool ArgReader::readLittleEndian(uint64_t& value, int count) {
  if (remaining < count) return false;
  value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint64_t>(position[i]) << (8 * i);
  position += count;
  remaining -= count;
  return true;
}

bool ArgReader::readInt64(int64_t& value) {
  uint64_t raw = 0;
  if (!readLittleEndian(raw, 8)) return false;
  value = static_cast<int64_t>(raw);
  return true;
}

bool ArgReader::readInt32(int32_t& value) {
  uint64_t raw = 0;
  if (!readLittleEndian(raw, 4)) return false;
  // Narrowing to 32 bits first keeps the sign: FF FF FF FF reads as -1, not 4294967295.
  value = static_cast<int32_t>(static_cast<uint32_t>(raw));
  return true;
}

bool ArgReader::readBool(bool& value) {
  uint64_t raw = 0;
  if (!readLittleEndian(raw, 1)) return false;
  value = raw != 0;
  return true;
}

bool ArgReader::readString(std::string& text) {
  uint64_t count = 0;
  if (!readLittleEndian(count, 4)) return false;
  // Compared as unsigned 64-bit, so a count of 0xFFFFFFFF cannot pass as negative, and the cast to
  // int below always fits.
  if (count > static_cast<uint64_t>(remaining)) return false;
  text.assign(reinterpret_cast<const char*>(position), static_cast<size_t>(count));
  position += count;
  remaining -= static_cast<int>(count);
  return true;
}
