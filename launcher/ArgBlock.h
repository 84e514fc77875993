// Argument blocks of framework events and reporter plug-in calls: fields back to back
// without padding, little-endian. int64 takes 8 bytes, int32 4, bool 1 (0 or 1), a string a
// 32-bit unsigned byte count and then the bytes, without terminator.
#pragma once

#include <cstdint>
#include <string>

class ArgWriter {
 public:
  ArgWriter& appendInt64(int64_t value);
  ArgWriter& appendInt32(int32_t value);
  ArgWriter& appendBool(bool value);
  ArgWriter& appendString(const std::string& text);

  const char* data() const { return bytes.data(); }
  int size() const { return static_cast<int>(bytes.size()); }

 private:
  void appendLittleEndian(uint64_t value, int count);

  std::string bytes;
};

// Reads fields in order. A number that does not fit in the bytes left fails and consumes
// nothing. A string fails without consuming anything when fewer than 4 bytes are left, and
// fails after consuming its count when the count exceeds the bytes left after it.
class ArgReader {
 public:
  ArgReader(const char* data, int length);

  bool readInt64(int64_t& value);
  bool readInt32(int32_t& value);
  bool readBool(bool& value);
  bool readString(std::string& text);
  int left() const { return remaining; }

 private:
  bool readLittleEndian(uint64_t& value, int count);

  const unsigned char* position;
  int remaining;
};
