// GetPrivateProfileStringW and friends, with Windows' results for missing files, sections
// and keys, defaults and too-small buffers.
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "profile/ini_file.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/profile.h"

namespace {

// Names each followed by a zero, then a final zero; cut (ending in two zeros) when too long.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  std::wstring list;
  for (const auto& name : names) {
    list += name;
    list += L'\0';
  }
  // The names "a" and "bc" make a list of 5 characters with their zeros, and the final zero needs
  // a sixth. The returned 5 does not count that final zero.
  if (list.size() + 1 <= size) {
    std::copy(list.begin(), list.end(), out);
    out[list.size()] = 0;
    return static_cast<DWORD>(list.size());
  }
  // A buffer of one character has no room for two zeros, so it gets one and the result is 0.
  if (size < 2) {
    out[0] = 0;
    return 0;
  }
  // With room for 4, the list "a\0bc\0" is cut to "a\0", followed by zeros at positions 2 and 3,
  // and 2 is returned.
  std::copy(list.begin(), list.begin() + (size - 2), out);
  out[size - 2] = 0;
  out[size - 1] = 0;
  return size - 2;
}

// Cuts the value to fit and always terminates it: "abcdef" in a buffer of 4 becomes "abc" with
// result 3. A result of size - 1 therefore tells the caller that the value may have been cut.
DWORD CopyValue(const std::wstring& value, LPWSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  size_t n = std::min<size_t>(value.size(), size - 1);
  std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

// A value in matching single or double quotes loses them.
std::wstring Unquote(std::wstring value) {
  // The length test keeps a lone quote character, which is its own front and back, from being
  // treated as a pair.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// A null default becomes an empty string, and blanks at its end are dropped; tabs stay.
std::wstring DefaultOf(LPCWSTR text) {
  std::wstring value = text ? text : L"";
  while (!value.empty() && value.back() == L' ') value.pop_back();
  return value;
}

}  // namespace

// The null arguments choose the question: no section lists the section names, no key lists the
// section's keys, and otherwise one value is read. A missing file, section or key still fills the
// buffer, with an empty list or the default, and shows only in the last error.
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                      LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  auto document = winlayer::ReadProfile(winlayer::ProfilePath(lpFileName));
  DWORD error = document ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  DWORD result;
  if (!lpAppName) {
    result = CopyList(document ? document->SectionNames() : std::vector<std::wstring>(), lpReturnedString, nSize);
  } else if (!lpKeyName) {
    auto keys = document ? document->KeyNames(lpAppName) : std::nullopt;
    if (!keys) error = ERROR_FILE_NOT_FOUND;
    result = CopyList(keys ? *keys : std::vector<std::wstring>(), lpReturnedString, nSize);
  } else {
    auto value = document ? document->Value(lpAppName, lpKeyName) : std::nullopt;
    if (!value) error = ERROR_FILE_NOT_FOUND;
    // Only a value from the file loses its quotes; the caller's default keeps them.
    result = CopyValue(value ? Unquote(*value) : DefaultOf(lpDefault), lpReturnedString, nSize);
  }
  SetLastError(error);
  return result;
}

UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  wchar_t text[64] = {};
  // The empty default makes a missing key and an empty value look alike: both return 0 characters
  // and so give nDefault.
  if (!GetPrivateProfileStringW(lpAppName, lpKeyName, L"", text, 64, lpFileName)) return static_cast<UINT>(nDefault);
  const wchar_t* p = text;
  while (*p == L' ' || *p == L'\t') ++p;
  bool negative = *p == L'-';
  if (*p == L'-' || *p == L'+') ++p;
  // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0,
  // not the default.
  long long value = 0;
  while (*p >= L'0' && *p <= L'9') value = value * 10 + (*p++ - L'0');
  // A negative number wraps into the unsigned result: "-1" comes back as 0xFFFFFFFF, which a
  // caller can cast to INT.
  return static_cast<UINT>(negative ? -value : value);
}

DWORD WINAPI GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  auto document = winlayer::ReadProfile(winlayer::ProfilePath(lpFileName));
  // A null section is treated like a missing one: an empty list and ERROR_FILE_NOT_FOUND.
  auto lines = document && lpAppName ? document->SectionLines(lpAppName) : std::nullopt;
  SetLastError(lines ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  return CopyList(lines ? *lines : std::vector<std::wstring>(), lpReturnedString, nSize);
}

BOOL WINAPI WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (!lpAppName) {
    if (!lpKeyName && !lpString) return TRUE;  // flushes the cache: every write is on disk already
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::wstring path = winlayer::ProfilePath(lpFileName);
  // A null key removes the whole section and a null string removes one key; neither may create the
  // file.
  bool removing = !lpKeyName || !lpString;
  if (removing && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
    return TRUE;  // nothing to remove
  // The callback's result says whether the file needs rewriting, so removing something that is not
  // there leaves the file untouched and still returns TRUE.
  return winlayer::EditProfile(path, !removing, [&](winlayer::IniDocument& document) {
    if (!lpKeyName) return document.RemoveSection(lpAppName);
    if (!lpString) return document.RemoveKey(lpAppName, lpKeyName);
    document.Set(lpAppName, lpKeyName, lpString);
    return true;
  });
}
