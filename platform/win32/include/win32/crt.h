// The Microsoft C runtime's extras that the product calls: case-insensitive comparison,
// the bounds-checked string and formatting functions, number conversion and wide fopen.
// Formatting follows Windows' rules (see win32/text.h). Where the Microsoft runtime would
// call its invalid-parameter handler (which ends the program by default), these functions
// return its error result instead (EINVAL / ERANGE, -1 for the printf family) and leave an
// empty string in the buffer.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "win32/types.h"

typedef int errno_t;
#define _TRUNCATE ((size_t)-1)
#ifndef STRUNCATE
#define STRUNCATE 80
#endif

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
#define wcsicmp _wcsicmp
#define _wcsicoll _wcsicmp

errno_t wcscpy_s(wchar_t* dest, size_t destSize, const wchar_t* src);
errno_t wcscat_s(wchar_t* dest, size_t destSize, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dest, size_t destSize, const wchar_t* src, size_t count);
errno_t wcsncat_s(wchar_t* dest, size_t destSize, const wchar_t* src, size_t count);
errno_t strcpy_s(char* dest, size_t destSize, const char* src);
errno_t strcat_s(char* dest, size_t destSize, const char* src);
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count);
errno_t _wcslwr_s(wchar_t* str, size_t size);
errno_t _wcsupr_s(wchar_t* str, size_t size);
wchar_t* _wcslwr(wchar_t* str);
wchar_t* _wcsupr(wchar_t* str);
wchar_t* _wcsdup(const wchar_t* str);

int _wtoi(const wchar_t* str);
long _wtol(const wchar_t* str);
long long _wtoi64(const wchar_t* str);
errno_t _itow_s(int value, wchar_t* buffer, size_t size, int radix);
errno_t _ltow_s(long value, wchar_t* buffer, size_t size, int radix);
errno_t _ultow_s(unsigned long value, wchar_t* buffer, size_t size, int radix);
errno_t _i64tow_s(long long value, wchar_t* buffer, size_t size, int radix);
errno_t _ui64tow_s(unsigned long long value, wchar_t* buffer, size_t size, int radix);
errno_t _itoa_s(int value, char* buffer, size_t size, int radix);

// Formatting. The _s functions return the number of characters written, or -1 (with an
// empty buffer) when the text does not fit; with count _TRUNCATE the _sn functions write what
// fits and return -1 when they had to cut.
int swprintf_s(wchar_t* buffer, size_t sizeOfBuffer, const wchar_t* format, ...);
int vswprintf_s(wchar_t* buffer, size_t sizeOfBuffer, const wchar_t* format, va_list argptr);
int _snwprintf_s(wchar_t* buffer, size_t sizeOfBuffer, size_t count, const wchar_t* format, ...);
int _vsnwprintf_s(wchar_t* buffer, size_t sizeOfBuffer, size_t count, const wchar_t* format, va_list argptr);
// Without _s: -1 and no terminating zero when the text is longer than count.
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list argptr);
int _scwprintf(const wchar_t* format, ...);
int _vscwprintf(const wchar_t* format, va_list argptr);
int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...);
int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list argptr);
int _snprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, ...);
int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, va_list argptr);
int _scprintf(const char* format, ...);
int _vscprintf(const char* format, va_list argptr);

// Wide fopen on the emulated drives ("C:\..."); mode as for fopen ("rb", "wb", "a+" ...,
// "ccs=" is not supported). Writing or creating a read-only file fails with EACCES.
FILE* _wfopen(const wchar_t* filename, const wchar_t* mode);
errno_t _wfopen_s(FILE** pFile, const wchar_t* filename, const wchar_t* mode);
int _wremove(const wchar_t* path);

// The array forms of the Microsoft runtime's C++ overloads.
template <size_t N>
inline errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t* src) {
  return wcscpy_s(dest, N, src);
}
template <size_t N>
inline errno_t wcscat_s(wchar_t (&dest)[N], const wchar_t* src) {
  return wcscat_s(dest, N, src);
}
template <size_t N>
inline errno_t wcsncpy_s(wchar_t (&dest)[N], const wchar_t* src, size_t count) {
  return wcsncpy_s(dest, N, src, count);
}
template <size_t N>
inline errno_t strcpy_s(char (&dest)[N], const char* src) {
  return strcpy_s(dest, N, src);
}
template <size_t N>
inline errno_t strcat_s(char (&dest)[N], const char* src) {
  return strcat_s(dest, N, src);
}
template <size_t N>
inline errno_t _wcslwr_s(wchar_t (&str)[N]) {
  return _wcslwr_s(str, N);
}
template <size_t N>
inline errno_t _wcsupr_s(wchar_t (&str)[N]) {
  return _wcsupr_s(str, N);
}
template <size_t N>
inline errno_t _itow_s(int value, wchar_t (&buffer)[N], int radix) {
  return _itow_s(value, buffer, N, radix);
}
template <size_t N>
inline int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vswprintf_s(buffer, N, format, args);
  va_end(args);
  return result;
}
template <size_t N>
inline int vswprintf_s(wchar_t (&buffer)[N], const wchar_t* format, va_list args) {
  return vswprintf_s(buffer, N, format, args);
}
template <size_t N>
inline int _snwprintf_s(wchar_t (&buffer)[N], size_t count, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnwprintf_s(buffer, N, count, format, args);
  va_end(args);
  return result;
}
template <size_t N>
inline int _vsnwprintf_s(wchar_t (&buffer)[N], size_t count, const wchar_t* format, va_list args) {
  return _vsnwprintf_s(buffer, N, count, format, args);
}
template <size_t N>
inline int sprintf_s(char (&buffer)[N], const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vsprintf_s(buffer, N, format, args);
  va_end(args);
  return result;
}
template <size_t N>
inline int _snprintf_s(char (&buffer)[N], size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = _vsnprintf_s(buffer, N, count, format, args);
  va_end(args);
  return result;
}
