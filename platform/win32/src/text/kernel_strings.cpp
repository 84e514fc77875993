// The kernel's string helpers (lstr*) and the user library's case changers.
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "win32/crt.h"
#include "win32/text.h"

int WINAPI lstrlenW(LPCWSTR s) { return s ? static_cast<int>(std::wcslen(s)) : 0; }
int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Null on either side gives null and no write. There is no size, so dest must hold src and its
// terminator.
LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR src) {
  if (!dest || !src) return nullptr;
  return std::wcscpy(dest, src);
}

// The terminator is counted in max: with 4, "abcdef" is stored as "abc". With 0 or less, dest is
// left as it was.
LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR src, int max) {
  if (!dest || !src || max <= 0) return dest;
  int i = 0;
  for (; i < max - 1 && src[i]; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR src) {
  if (!dest || !src) return nullptr;
  return std::wcscat(dest, src);
}

// Null compares as an empty string, and wcscmp's result is reduced to -1, 0 or 1.
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
  int result = std::wcscmp(a ? a : L"", b ? b : L"");
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return _wcsicmp(a ? a : L"", b ? b : L""); }

LPWSTR WINAPI CharUpperW(LPWSTR s) {
  // The argument is either a string pointer or a single character in its low bits. A character
  // comes back in the same form: 0x61 gives 0x41.
  if (IS_INTRESOURCE(s)) return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(std::towupper(static_cast<wint_t>(reinterpret_cast<ULONG_PTR>(s)))));
  return _wcsupr(s);
}

LPWSTR WINAPI CharLowerW(LPWSTR s) {
  if (IS_INTRESOURCE(s)) return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(std::towlower(static_cast<wint_t>(reinterpret_cast<ULONG_PTR>(s)))));
  return _wcslwr(s);
}
