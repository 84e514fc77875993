// Little-endian bytes in and out, for the binary structures of .lnk files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "win32/types.h"

namespace winlayer {

using Bytes = std::vector<BYTE>;

class ByteWriter {
 public:
  template <class T>
    requires std::is_arithmetic_v<T>
  void Put(T value) {
    Append(&value, sizeof value);  // the host is little-endian, like the format
  }
  void Put(const Bytes& bytes) { Append(bytes.data(), bytes.size()); }
  void Put(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
  void Zeros(size_t count);
  template <class T>
  void PatchAt(size_t offset, T value) {
    std::memcpy(data_.data() + offset, &value, sizeof value);
  }
  size_t Size() const { return data_.size(); }
  const Bytes& Data() const { return data_; }

 private:
  // Out of line, as Zeros: inlined into a run of small writes, the buffer's growth makes
  // GCC 12 at -O3 see writes past the end that cannot happen.
  void Append(const void* bytes, size_t count);

  Bytes data_;
};

// Reads within bounds; after a read past the end every read fails and ok() is false.
class ByteReader {
 public:
  ByteReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
  explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

  template <class T>
    requires std::is_arithmetic_v<T>
  T Get() {
    T value{};
    if (const BYTE* at = Take(sizeof(T))) std::memcpy(&value, at, sizeof value);
    return value;
  }
  // The next `count` bytes, or nullptr when there are not that many.
  const BYTE* Take(size_t count) {
    if (!ok_ || count > size_ - offset_) {
      ok_ = false;
      return nullptr;
    }
    const BYTE* at = data_ + offset_;
    offset_ += count;
    return at;
  }
  bool ok() const { return ok_; }
  size_t Offset() const { return offset_; }
  size_t Left() const { return size_ - offset_; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

// Null-terminated strings at an offset of a block.
std::string AnsiStringAt(const BYTE* block, size_t size, size_t offset);
std::u16string Utf16StringAt(const BYTE* block, size_t size, size_t offset);

}  // namespace winlayer
