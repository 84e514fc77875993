// The Microsoft runtime's string functions: case-insensitive comparison and the
// bounds-checked copies. Failures leave an empty string and return EINVAL or ERANGE.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "win32/crt.h"

namespace {

template <class CharT>
size_t Length(const CharT* s) {
  if constexpr (sizeof(CharT) == 1)
    return std::strlen(s);
  else
    return std::wcslen(s);
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, and a plain char may be negative.
template <class CharT>
int Lower(CharT c) {
  if constexpr (sizeof(CharT) == 1)
    return std::tolower(static_cast<unsigned char>(c));
  else
    return static_cast<int>(std::towlower(static_cast<wint_t>(c)));
}

// Orders by the lowered characters and returns exactly -1, 0 or 1. At most count characters are
// compared, so a count of 0 makes any two strings equal.
template <class CharT>
int CompareNoCase(const CharT* a, const CharT* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int ca = Lower(a[i]), cb = Lower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    // The characters are equal at this point, so a zero means that both strings end here.
    if (!ca) return 0;
  }
  return 0;
}

// Here size is the room in dest including the terminator, and count is the most characters to take
// from src. Length is settled before anything is written, so a source that is too long is never
// half copied unless _TRUNCATE asks for it.
template <class CharT>
errno_t Copy(CharT* dest, size_t size, const CharT* src, size_t count) {
  if (!dest || size == 0) return EINVAL;
  if (!src) {
    dest[0] = 0;
    return EINVAL;
  }
  // The count is tested before the character, so src needs no terminator if it holds count
  // characters.
  size_t length = 0;
  while (length < count && src[length]) ++length;
  // With _TRUNCATE the part that fits is kept: "abcdef" into size 4 leaves "abc" and returns
  // STRUNCATE.
  if (count == _TRUNCATE && length >= size) {
    std::copy(src, src + size - 1, dest);
    dest[size - 1] = 0;
    return STRUNCATE;
  }
  if (length >= size) {
    dest[0] = 0;
    return ERANGE;
  }
  std::copy(src, src + length, dest);
  dest[length] = 0;
  return 0;
}

// Finds the end of the text in dest and lets Copy fill the rest. With size 8 and "abc" present,
// Copy gets 5 places, so 4 more characters fit.
template <class CharT>
errno_t Append(CharT* dest, size_t size, const CharT* src, size_t count) {
  if (!dest || size == 0) return EINVAL;
  size_t used = 0;
  while (used < size && dest[used]) ++used;
  // No terminator within size means dest holds no valid string to extend.
  if (used == size) {
    dest[0] = 0;
    return EINVAL;
  }
  errno_t result = Copy(dest + used, size - used, src, count);
  // Copy has cleared only the joint, or nothing, so the old text is emptied here. STRUNCATE is
  // left out because the cut text is to be kept.
  if (result == ERANGE || result == EINVAL) dest[0] = 0;
  return result;
}

// Changes the text in place, one character for one, so the length stays the same. The terminator
// must lie within size, or the string is emptied.
template <class CharT>
errno_t ChangeCase(CharT* str, size_t size, bool upper) {
  if (!str || size == 0) return EINVAL;
  size_t length = 0;
  while (length < size && str[length]) ++length;
  if (length == size) {
    str[0] = 0;
    return EINVAL;
  }
  for (size_t i = 0; i < length; ++i) {
    if constexpr (sizeof(CharT) == 1)
      str[i] = static_cast<CharT>(upper ? std::toupper(static_cast<unsigned char>(str[i])) : std::tolower(static_cast<unsigned char>(str[i])));
    else
      str[i] = static_cast<CharT>(upper ? std::towupper(static_cast<wint_t>(str[i])) : std::towlower(static_cast<wint_t>(str[i])));
  }
  return 0;
}

}  // namespace

// The largest size_t serves as no limit; the comparison then ends at a difference or at the
// terminator.
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return CompareNoCase(a, b, static_cast<size_t>(-1)); }
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) { return CompareNoCase(a, b, count); }
int _stricmp(const char* a, const char* b) { return CompareNoCase(a, b, static_cast<size_t>(-1)); }
int _strnicmp(const char* a, const char* b, size_t count) { return CompareNoCase(a, b, count); }

// The count is -2 because -1 is the value of _TRUNCATE: an overlong source must fail with ERANGE,
// not be cut.
errno_t wcscpy_s(wchar_t* dest, size_t size, const wchar_t* src) { return Copy(dest, size, src, static_cast<size_t>(-2)); }
errno_t wcscat_s(wchar_t* dest, size_t size, const wchar_t* src) { return Append(dest, size, src, static_cast<size_t>(-2)); }
errno_t wcsncpy_s(wchar_t* dest, size_t size, const wchar_t* src, size_t count) { return Copy(dest, size, src, count); }
errno_t wcsncat_s(wchar_t* dest, size_t size, const wchar_t* src, size_t count) { return Append(dest, size, src, count); }
errno_t strcpy_s(char* dest, size_t size, const char* src) { return Copy(dest, size, src, static_cast<size_t>(-2)); }
errno_t strcat_s(char* dest, size_t size, const char* src) { return Append(dest, size, src, static_cast<size_t>(-2)); }
errno_t strncpy_s(char* dest, size_t size, const char* src, size_t count) { return Copy(dest, size, src, count); }

errno_t _wcslwr_s(wchar_t* str, size_t size) { return ChangeCase(str, size, false); }
errno_t _wcsupr_s(wchar_t* str, size_t size) { return ChangeCase(str, size, true); }
wchar_t* _wcslwr(wchar_t* str) {
  // The size is measured from the string itself with its terminator, so ChangeCase cannot fail
  // here.
  if (str) ChangeCase(str, Length(str) + 1, false);
  return str;
}
wchar_t* _wcsupr(wchar_t* str) {
  if (str) ChangeCase(str, Length(str) + 1, true);
  return str;
}
// The copy comes from malloc and belongs to the caller, who releases it with free. Null comes back
// for a null input or when memory runs out.
wchar_t* _wcsdup(const wchar_t* str) {
  if (!str) return nullptr;
  size_t bytes = (Length(str) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(std::malloc(bytes));
  if (copy) std::memcpy(copy, str, bytes);
  return copy;
}
