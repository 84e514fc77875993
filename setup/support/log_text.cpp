#include "support/log_text.h"

// A wchar_t above U+FFFF (possible where wchar_t is 32 bits) takes a surrogate pair.
static size_t Utf16UnitsOf(wchar_t c) { return static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1; }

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
    const unsigned long c = static_cast<unsigned long>(*text);
    if (c > 0xFFFF) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(unsigned(c));
    }
  }
  return bytes;
}
