// Argument blocks of events and plug-in calls: fields back to back, little-endian; a string
// is a 32-bit byte count and the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class BlockWriter {
 public:
  BlockWriter& String(const std::string& text);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class BlockReader {
 public:
  BlockReader(const char* data, int length);

  std::optional<int64_t> Int64();
  std::optional<int32_t> Int32();
  std::optional<bool> Bool();
  std::optional<std::string> String();
  int Left() const { return left_; }

 private:
  std::optional<uint64_t> Unsigned(int size);

  const unsigned char* at_;
  int left_;
};
