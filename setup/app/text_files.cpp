/*
 * Reads a whole file into bytes and turns bytes into wide text. Both file readers share
 * ReadWholeFile, which gives an empty vector when the file cannot be opened or sized, so a caller
 * cannot tell that from an empty file.
 */
#include "app/text_files.h"

#include <vector>

#include "support/scoped_handle.h"

namespace {

std::vector<BYTE> ReadWholeFile(LPCWSTR path, DWORD shareMode) {
  ScopedHandle file(CreateFileW(path, GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return {};
  const DWORD size = GetFileSize(file.Get(), nullptr);
  if (size == INVALID_FILE_SIZE) return {};
  std::vector<BYTE> bytes(size);
  DWORD total = 0;
  // ReadFile may deliver less than asked for, so the loop goes on from total; an error or an early
  // end keeps what was read, and the resize below drops the unfilled rest.
  while (total < size) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data() + total, size - total, &read, nullptr) || read == 0) break;
    total += read;
  }
  bytes.resize(total);
  return bytes;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return text;
}

std::wstring Utf16LeToWide(const BYTE* bytes, size_t units) {
  std::wstring text;
  text.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    const unsigned unit = bytes[2 * i] | (unsigned(bytes[2 * i + 1]) << 8);
    // With a 16-bit wchar_t nothing is joined and both halves are copied as they are; an unpaired
    // half is copied too.
    const bool joinPair = sizeof(wchar_t) > 2 && unit >= 0xD800 && unit < 0xDC00 && i + 1 < units;
    const unsigned next = joinPair ? (bytes[2 * i + 2] | (unsigned(bytes[2 * i + 3]) << 8)) : 0;
    if (joinPair && next >= 0xDC00 && next < 0xE000) {
      // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
      ++i;
    } else {
      text.push_back(static_cast<wchar_t>(unit));
    }
  }
  return text;
}

std::wstring ReadUnicodeTextFile(LPCWSTR path) {
  const std::vector<BYTE> bytes = ReadWholeFile(path, 0);
  if (bytes.size() < 2) return std::wstring();
  // Ten bytes give 4 units.
  return Utf16LeToWide(bytes.data(), (bytes.size() - 2) / 2);
}

std::string ReadUtf8TextFile(LPCWSTR path) {
  const std::vector<BYTE> bytes = ReadWholeFile(path, FILE_SHARE_READ);
  return std::string(bytes.begin(), bytes.end());
}
