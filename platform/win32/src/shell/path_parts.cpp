// Path functions that look at a path without changing it.
#include <cwchar>
#include <cwctype>
#include <string>

#include "files/wildcard.h"
#include "win32/pathfuncs.h"

namespace {

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

// The result points into pszPath. A separator starts a new name only when a character other than a
// slash follows, so trailing slashes stay with the last name: "C:\a\b\" gives "b\", and "C:\" is
// returned whole.
LPWSTR WINAPI PathFindFileNameW(LPCWSTR pszPath) {
  if (!pszPath) return nullptr;
  const wchar_t* name = pszPath;
  for (const wchar_t* p = pszPath; *p; ++p)
    if ((IsSlash(*p) || *p == L':') && p[1] && !IsSlash(p[1])) name = p + 1;
  return const_cast<LPWSTR>(name);
}

// Slashes and spaces discard an earlier dot, so "C:\dir.x\file" has no extension. The result is
// then the terminating null, an empty string, and not nullptr.
LPWSTR WINAPI PathFindExtensionW(LPCWSTR pszPath) {
  if (!pszPath) return nullptr;
  const wchar_t* dot = nullptr;
  const wchar_t* p = pszPath;
  for (; *p; ++p) {
    if (IsSlash(*p) || *p == L' ')
      dot = nullptr;
    else if (*p == L'.')
      dot = p;
  }
  return const_cast<LPWSTR>(dot ? dot : p);
}

BOOL WINAPI PathIsUNCW(LPCWSTR pszPath) { return pszPath && pszPath[0] == L'\\' && pszPath[1] == L'\\'; }

BOOL WINAPI PathIsRootW(LPCWSTR p) {
  if (!p || !*p) return FALSE;
  if (p[0] == L'\\') {
    if (!p[1]) return TRUE;
    if (p[1] != L'\\') return FALSE;
    int separators = 0;  // "\\server" and "\\server\share" are roots
    // "\\server\share" passes with one separator. "\\server\" fails because nothing follows the
    // backslash, and "\\server\share\x" fails at the second separator.
    for (const wchar_t* q = p + 2; *q; ++q)
      if (*q == L'\\' && (++separators > 1 || !q[1])) return FALSE;
    return TRUE;
  }
  return p[1] == L':' && p[2] == L'\\' && !p[3];
}

BOOL WINAPI PathIsRelativeW(LPCWSTR p) {
  if (!p || !*p) return TRUE;
  if (IsSlash(p[0])) return FALSE;
  // Only the colon is tested, so "C:file" counts as not relative, just like "C:\file".
  return !(p[1] == L':');
}

// Returns 0 for A to 25 for Z in either case, so "c:\x" gives 2; -1 means no drive letter.
int WINAPI PathGetDriveNumberW(LPCWSTR p) {
  if (!p || !p[0] || p[1] != L':') return -1;
  wchar_t c = static_cast<wchar_t>(std::towupper(p[0]));
  return c >= L'A' && c <= L'Z' ? c - L'A' : -1;
}

// "C:\dir" and "\\server\share\dir" both give "dir". A UNC path without a second separator gives
// its end, while "C:dir" and "dir" give nullptr.
LPWSTR WINAPI PathSkipRootW(LPCWSTR p) {
  if (!p || !*p) return nullptr;
  if (p[0] == L'\\' && p[1] == L'\\') {
    const wchar_t* q = p + 2;
    for (int separators = 0; *q; ++q)
      if (*q == L'\\' && ++separators == 2) return const_cast<LPWSTR>(q + 1);
    return const_cast<LPWSTR>(q);
  }
  if (p[0] == L'\\') return const_cast<LPWSTR>(p + 1);
  if (p[1] == L':' && p[2] == L'\\') return const_cast<LPWSTR>(p + 3);
  return nullptr;
}

// Repeated calls walk a path: "a\b" gives "b", then the empty end, then nullptr, which stops the
// walk.
LPWSTR WINAPI PathFindNextComponentW(LPCWSTR p) {
  if (!p || !*p) return nullptr;
  while (*p && *p != L'\\') ++p;
  return const_cast<LPWSTR>(*p ? p + 1 : p);
}

BOOL WINAPI PathMatchSpecW(LPCWSTR pszFile, LPCWSTR pszSpec) {
  if (!pszFile || !pszSpec) return FALSE;
  std::wstring_view name = PathFindFileNameW(pszFile);
  std::wstring specs = pszSpec;
  size_t start = 0;
  // The last pattern sets end to the size, so start becomes size + 1 and the loop ends. "*.txt;
  // *.doc" is tried as "*.txt" and then "*.doc", with the space trimmed; empty patterns are
  // skipped.
  while (start <= specs.size()) {
    size_t end = specs.find(L';', start);
    if (end == std::wstring::npos) end = specs.size();
    std::wstring pattern = specs.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == L' ') pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == L' ') pattern.pop_back();
    if (!pattern.empty() && winlayer::MatchesPattern(name, pattern)) return TRUE;
    start = end + 1;
  }
  return FALSE;
}
