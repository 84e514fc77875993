// The Microsoft runtime's number conversions: _wtoi and friends, and _itow_s and friends.
#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#include "win32/crt.h"

namespace {

// Takes the sign apart from the magnitude and builds the digits from the last to the first, each
// put in front of the others: 255 in base 16 gives "f", then "ff". Errors found after the buffer
// check leave an empty string.
template <class CharT>
errno_t ToText(unsigned long long magnitude, bool negative, CharT* buffer, size_t size, int radix) {
  if (!buffer || size == 0) return EINVAL;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return EINVAL;
  }
  std::basic_string<CharT> digits;
  // The test comes at the end so that 0 still yields one digit.
  do {
    int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
    digits.insert(digits.begin(), static_cast<CharT>(d < 10 ? '0' + d : 'a' + d - 10));
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude);
  if (negative) digits.insert(digits.begin(), static_cast<CharT>('-'));
  // Equality fails too, since the terminator needs a place: "123" needs a size of 4.
  if (digits.size() >= size) {
    buffer[0] = 0;
    return ERANGE;
  }
  std::copy(digits.begin(), digits.end(), buffer);
  buffer[digits.size()] = 0;
  return 0;
}

// Signed values print with a sign only in base 10; other bases show the two's complement.
template <class Signed, class Unsigned>
errno_t SignedToText(Signed value, wchar_t* buffer, size_t size, int radix) {
  bool negative = radix == 10 && value < 0;
  // Negating in unsigned arithmetic also works for the smallest value, whose positive does not fit
  // the signed type: -2147483648 gives 2147483648. The other branch converts to the type's own
  // width first, so an int of -1 in base 16 prints eight f's, not sixteen.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<Unsigned>(value);
  return ToText(magnitude, negative, buffer, size, radix);
}

}  // namespace

// Null gives 0, and wcstoll holds values out of range at the 64-bit limits.
long long _wtoi64(const wchar_t* str) { return str ? std::wcstoll(str, nullptr, 10) : 0; }

// Parses in 64 bits and then clamps, so "3000000000" gives 2147483647 instead of wrapping.
long _wtol(const wchar_t* str) {
  long long value = _wtoi64(str);
  if (value > INT_MAX) return INT_MAX;  // long is 32 bits on Windows
  if (value < INT_MIN) return INT_MIN;
  return static_cast<long>(value);
}

int _wtoi(const wchar_t* str) { return static_cast<int>(_wtol(str)); }

errno_t _itow_s(int value, wchar_t* buffer, size_t size, int radix) {
  return SignedToText<int, unsigned int>(value, buffer, size, radix);
}
// The host's long may be wider than 32 bits, so the value is narrowed first.
errno_t _ltow_s(long value, wchar_t* buffer, size_t size, int radix) {
  return SignedToText<int, unsigned int>(static_cast<int>(value), buffer, size, radix);
}
errno_t _ultow_s(unsigned long value, wchar_t* buffer, size_t size, int radix) {
  return ToText(static_cast<unsigned int>(value), false, buffer, size, radix);
}
errno_t _i64tow_s(long long value, wchar_t* buffer, size_t size, int radix) {
  return SignedToText<long long, unsigned long long>(value, buffer, size, radix);
}
errno_t _ui64tow_s(unsigned long long value, wchar_t* buffer, size_t size, int radix) {
  return ToText(value, false, buffer, size, radix);
}
// Applies the sign rule of SignedToText by hand, as that template writes only wide text.
errno_t _itoa_s(int value, char* buffer, size_t size, int radix) {
  bool negative = radix == 10 && value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned int>(value);
  return ToText(magnitude, negative, buffer, size, radix);
}
