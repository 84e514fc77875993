// The formatting functions of the kernel (wsprintfW) and of the Microsoft C runtime, over
// the Windows-rule engine, with each function's buffer rules.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

#include "text/format.h"
#include "win32/crt.h"
#include "win32/text.h"

namespace {

// Counts the terminator, so at most 1023 characters of text are stored.
constexpr size_t kWsprintfLimit = 1024;

// Writes no terminator and checks nothing: count must not exceed the text or the room in the
// buffer.
template <class CharT>
void Put(CharT* buffer, const std::basic_string<CharT>& text, size_t count) {
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), buffer);
}

// The _s rule: the whole text and its zero fit, or an empty buffer and -1.
template <class CharT>
int SecurePrint(CharT* buffer, size_t size, const std::basic_string<CharT>& text) {
  if (!buffer || size == 0) {
    errno = EINVAL;
    return -1;
  }
  // Equality fails as well, because the terminator needs a place: "abcd" needs a size of 5.
  if (text.size() >= size) {
    buffer[0] = 0;
    errno = ERANGE;
    return -1;
  }
  Put(buffer, text, text.size());
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

// The _sn..._s rule with count (or _TRUNCATE).
template <class CharT>
int SecurePrintCount(CharT* buffer, size_t size, size_t count, const std::basic_string<CharT>& text) {
  if (!buffer || size == 0) {
    errno = EINVAL;
    return -1;
  }
  // A count below size leaves room for the terminator, so cutting is allowed: count 3 and size 10
  // turn "abcdef" into "abc". With _TRUNCATE the limit is what the buffer can hold.
  if (count == _TRUNCATE || count < size) {
    size_t limit = count == _TRUNCATE ? size - 1 : count;
    size_t n = std::min(text.size(), limit);
    Put(buffer, text, n);
    buffer[n] = 0;
    // The result of -1 reports the cut, but the buffer keeps the shortened text and errno is not
    // changed.
    return text.size() > limit ? -1 : static_cast<int>(n);
  }
  // With count at or above size, the whole text has to fit, or the buffer is emptied.
  return SecurePrint(buffer, size, text);
}

// The non-secure rule: no zero when the text fills the buffer, -1 when it is cut.
template <class CharT>
int PlainPrintCount(CharT* buffer, size_t count, const std::basic_string<CharT>& text) {
  size_t n = std::min(text.size(), count);
  Put(buffer, text, n);
  if (n < count) buffer[n] = 0;
  return text.size() > count ? -1 : static_cast<int>(n);
}

}  // namespace

// There is no size argument, so lpOut must have room for the text up to kWsprintfLimit characters.
// Longer text is cut without an error, and the result counts what was stored, without the
// terminator.
int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  std::wstring text = winlayer::FormatWide(lpFmt, arglist);
  size_t n = std::min(text.size(), kWsprintfLimit - 1);
  Put(lpOut, text, n);
  lpOut[n] = 0;
  return static_cast<int>(n);
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int result = wvsprintfW(lpOut, lpFmt, args);
  va_end(args);
  return result;
}

// Formats directly instead of going through a va_list variant, with the same limit as wvsprintfW.
int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  std::string text = winlayer::FormatNarrow(lpFmt, args);
  va_end(args);
  size_t n = std::min(text.size(), kWsprintfLimit - 1);
  Put(lpOut, text, n);
  lpOut[n] = 0;
  return static_cast<int>(n);
}

int vswprintf_s(wchar_t* buffer, size_t sizeOfBuffer, const wchar_t* format, va_list argptr) {
  // Checked here because the engine turns a null format into empty text, which would look like
  // success.
  if (!format) {
    errno = EINVAL;
    return -1;
  }
  // The text is built in full before SecurePrint looks at the buffer, so nothing is written until
  // its final length is known.
  return SecurePrint(buffer, sizeOfBuffer, winlayer::FormatWide(format, argptr));
}

int swprintf_s(wchar_t* buffer, size_t sizeOfBuffer, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vswprintf_s(buffer, sizeOfBuffer, format, args);
  va_end(args);
  return result;
}

// A null format fails before the buffer is touched, so its old content stays.
int _vsnwprintf_s(wchar_t* buffer, size_t sizeOfBuffer, size_t count, const wchar_t* format, va_list argptr) {
  if (!format) {
    errno = EINVAL;
    return -1;
  }
  return SecurePrintCount(buffer, sizeOfBuffer, count, winlayer::FormatWide(format, argptr));
}

int _snwprintf_s(wchar_t* buffer, size_t sizeOfBuffer, size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnwprintf_s(buffer, sizeOfBuffer, count, format, args);
  va_end(args);
  return result;
}

// A count of 0 writes nothing and returns -1 unless the text is empty. Callers must not rely on a
// terminator when the result equals count or is -1.
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list argptr) {
  return PlainPrintCount(buffer, count, winlayer::FormatWide(format, argptr));
}

int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return result;
}

// Formats the whole text only to measure it. The terminator is not counted, so a buffer for the
// text needs one character more.
int _vscwprintf(const wchar_t* format, va_list argptr) {
  return static_cast<int>(winlayer::FormatWide(format, argptr).size());
}

int _scwprintf(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vscwprintf(format, args);
  va_end(args);
  return result;
}

// The narrow counterpart of vswprintf_s, with the same order of checks.
int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list argptr) {
  if (!format) {
    errno = EINVAL;
    return -1;
  }
  return SecurePrint(buffer, sizeOfBuffer, winlayer::FormatNarrow(format, argptr));
}

int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vsprintf_s(buffer, sizeOfBuffer, format, args);
  va_end(args);
  return result;
}

// Shares the count rule of SecurePrintCount, so a cut text returns -1 yet stays in the buffer.
int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, va_list argptr) {
  if (!format) {
    errno = EINVAL;
    return -1;
  }
  return SecurePrintCount(buffer, sizeOfBuffer, count, winlayer::FormatNarrow(format, argptr));
}

int _snprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnprintf_s(buffer, sizeOfBuffer, count, format, args);
  va_end(args);
  return result;
}

// As in _vscwprintf, the length leaves out the terminator.
int _vscprintf(const char* format, va_list argptr) { return static_cast<int>(winlayer::FormatNarrow(format, argptr).size()); }

int _scprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vscprintf(format, args);
  va_end(args);
  return result;
}
