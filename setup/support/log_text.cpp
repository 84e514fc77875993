#include "support/log_text.h"

#include <cstdint>

// A wchar_t above U+FFFF (possible only where wchar_t has 32 bits) takes a surrogate pair.
// Tested through the bits above the lowest 16, which a 16-bit wchar_t never has.
static bool AboveBmp(wchar_t c) { return (static_cast<uint32_t>(c) >> 16) != 0; }

static size_t Utf16UnitsOf(wchar_t c) { return AboveBmp(c) ? 2 : 1; }

size_t Utf16Length(LPCWSTR text) {
  size_t units = 0;
  for (; *text; ++text) units += Utf16UnitsOf(*text);
  return units;
}

size_t CutToUtf16Units(LPWSTR text, size_t maxUnits) {
  size_t units = 0;
  size_t i = 0;
  for (; text[i]; ++i) {
    const size_t next = units + Utf16UnitsOf(text[i]);
    if (next > maxUnits) {
      text[i] = 0;
      break;
    }
    units = next;
  }
  return i;
}

std::vector<BYTE> Utf16LeBytes(LPCWSTR text) {
  std::vector<BYTE> bytes;
  auto put = [&bytes](unsigned unit) {
    bytes.push_back(BYTE(unit));
    bytes.push_back(BYTE(unit >> 8));
  };
  for (; *text; ++text) {
    const uint32_t c = static_cast<uint32_t>(*text);
    if (AboveBmp(*text)) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(unsigned(c));
    }
  }
  return bytes;
}
