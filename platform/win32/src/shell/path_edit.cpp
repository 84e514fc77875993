// Path functions that change a path in its MAX_PATH buffer.
#include <cwchar>
#include <string>
#include <vector>

#include "text/buffers.h"
#include "win32/pathfuncs.h"

namespace {

// Strictly below MAX_PATH, which leaves room for the terminator: at most 259 characters.
bool Fits(const std::wstring& text) { return text.size() < MAX_PATH; }

void Store(LPWSTR out, const std::wstring& text) { winlayer::CopyTruncated(text, out, MAX_PATH); }

// The root a canonical form keeps: "X:\", "X:", "\\server\share\", "\" or nothing.
size_t RootLength(const std::wstring& p) {
  // "C:\a" has a root of 3 characters, the drive-relative "C:a" one of 2.
  if (p.size() >= 2 && p[1] == L':') return p.size() >= 3 && p[2] == L'\\' ? 3 : 2;
  if (p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\') {
    size_t i = 2;
    // The root runs through the second backslash after the leading pair: 12 characters for
    // "\\srv\share\x". Without that backslash the whole text is root.
    for (int separators = 0; i < p.size(); ++i)
      if (p[i] == L'\\' && ++separators == 2) return i + 1;
    return i;
  }
  return !p.empty() && p[0] == L'\\' ? 1 : 0;
}

// "." goes, ".." takes the component before it (never the root); a trailing backslash stays.
std::wstring Canonical(const std::wstring& path) {
  if (path.empty()) return L"\\";
  size_t root = RootLength(path);
  std::vector<std::wstring> segments;
  std::wstring rest = path.substr(root);
  // Splits at each backslash, so a trailing one yields a last empty segment: "a\b\" gives "a", "b"
  // and "".
  for (size_t start = 0;;) {
    size_t end = rest.find(L'\\', start);
    segments.push_back(rest.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  std::vector<std::wstring> parts;
  bool trailing = false;
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::wstring& segment = segments[i];
    bool last = i + 1 == segments.size();
    if (segment == L".") continue;
    if (segment == L"..") {
      // With no component left, ".." is dropped: "C:\..\a" becomes "C:\a".
      if (!parts.empty()) parts.pop_back();
    } else if (segment.empty() && last) {
      trailing = true;
    } else {
      // An empty segment in the middle is kept as a component, so doubled backslashes survive:
      // "a\\b" stays as it is.
      parts.push_back(segment);
    }
  }
  std::wstring result = path.substr(0, root);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) result += L'\\';
    result += parts[i];
  }
  // Without components the root already ends the way it should, so "C:\a\..\" gives "C:\" and not
  // a second backslash.
  if (trailing && !parts.empty()) result += L'\\';
  // A relative path that cancels out, such as "a\..", becomes "\".
  return result.empty() ? L"\\" : result;
}

// Also true for "C:name", so PathCombineW lets such a file replace the folder entirely.
bool IsFullyQualified(const wchar_t* p) { return (p[0] && p[1] == L':') || (p[0] == L'\\' && p[1] == L'\\'); }

}  // namespace

BOOL WINAPI PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath) {
  if (!pszBuf || !pszPath) return FALSE;
  std::wstring result = Canonical(pszPath);
  if (!Fits(result)) {
    pszBuf[0] = 0;
    return FALSE;
  }
  Store(pszBuf, result);
  return TRUE;
}

LPWSTR WINAPI PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile) {
  if (!pszDest) return nullptr;
  // Nothing to join: two null pointers are a failure, while an empty string on either side gives
  // "\".
  if ((!pszDir || !*pszDir) && (!pszFile || !*pszFile)) {
    if (!pszDir && !pszFile) {
      pszDest[0] = 0;
      return nullptr;
    }
    Store(pszDest, L"\\");
    return pszDest;
  }
  std::wstring joined;
  if (!pszFile || !*pszFile) {
    joined = pszDir;
  } else if (!pszDir || !*pszDir || IsFullyQualified(pszFile)) {
    joined = pszFile;
  } else if (pszFile[0] == L'\\') {
    std::wstring dir = pszDir;
    // A file starting with a backslash is taken from the folder's root. That root drops its own
    // backslash first: "C:\dir" and "\x" give "C:" plus "\x".
    joined = dir.substr(0, RootLength(dir));
    if (!joined.empty() && joined.back() == L'\\') joined.pop_back();
    joined += pszFile;
  } else {
    joined = pszDir;
    if (joined.back() != L'\\') joined += L'\\';
    joined += pszFile;
  }
  // The inputs have been copied into joined, so pszDest may be the same buffer as pszDir.
  std::wstring result = Canonical(joined);
  if (!Fits(result)) {
    pszDest[0] = 0;
    return nullptr;
  }
  Store(pszDest, result);
  return pszDest;
}

BOOL WINAPI PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
  if (!pszPath || !pszMore) return FALSE;
  // Leading backslashes go, so that "\b" lands below the path: "C:\a" becomes "C:\a\b". Left in
  // place, they would make PathCombineW start from the root and give "C:\b". UNC and drive paths
  // are passed on whole.
  if (!PathIsUNCW(pszMore) && !(pszMore[0] && pszMore[1] == L':'))
    while (*pszMore == L'\\') ++pszMore;
  // PathCombineW empties its destination when the result is too long; the separate buffer keeps
  // pszPath intact then.
  wchar_t combined[MAX_PATH];
  if (!PathCombineW(combined, pszPath, pszMore)) return FALSE;
  Store(pszPath, combined);
  return TRUE;
}

LPWSTR WINAPI PathAddBackslashW(LPWSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t length = std::wcslen(pszPath);
  // A path of 259 characters is refused even if it already ends in a backslash.
  if (length >= MAX_PATH - 1) return nullptr;
  if (length && pszPath[length - 1] != L'\\') {
    pszPath[length++] = L'\\';
    pszPath[length] = 0;
  }
  // Points at the terminator, ready for appending. An empty path stays empty.
  return pszPath + length;
}

LPWSTR WINAPI PathRemoveBackslashW(LPWSTR pszPath) {
  if (!pszPath) return nullptr;
  size_t length = std::wcslen(pszPath);
  if (!length) return pszPath;
  LPWSTR last = pszPath + length - 1;
  // A root such as "C:\" keeps its backslash, since "C:" would mean something else. The return
  // value then points at the character that stayed.
  if (*last == L'\\' && !PathIsRootW(pszPath)) {
    *last = 0;
    return last;
  }
  return last;
}

BOOL WINAPI PathRemoveFileSpecW(LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  std::wstring path = pszPath;
  size_t root = RootLength(path);
  size_t cut = path.find_last_of(L'\\');
  std::wstring result;
  // npos needs its own test, because npos + 1 wraps to 0 and would match an empty root in the next
  // branch.
  if (cut == std::wstring::npos || cut + 1 < root) {
    result = path.substr(0, root);  // nothing after the root: "name" -> "", "C:name" -> "C:"
  } else if (cut + 1 == root) {
    // A drive or "\" root keeps its backslash ("C:\a" -> "C:\"); a share root does not.
    result = path.substr(0, PathIsUNCW(pszPath) ? cut : root);
  } else {
    result = path.substr(0, cut);
  }
  // FALSE means nothing was removed; PathStripToRootW relies on this to stop.
  if (result == path) return FALSE;
  Store(pszPath, result);
  return TRUE;
}

BOOL WINAPI PathStripToRootW(LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  // Each pass shortens the path or ends the loop. A relative "a\b" goes to "a", then to "", and
  // then fails, leaving the buffer empty.
  while (!PathIsRootW(pszPath))
    if (!PathRemoveFileSpecW(pszPath)) return FALSE;
  return TRUE;
}

// Without an extension PathFindExtensionW points at the terminator, so the write changes nothing.
void WINAPI PathRemoveExtensionW(LPWSTR pszPath) {
  if (!pszPath) return;
  *PathFindExtensionW(pszPath) = 0;
}

BOOL WINAPI PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
  if (!pszPath || !pszExt) return FALSE;
  LPWSTR extension = PathFindExtensionW(pszPath);
  // The old extension does not count: only the part before it and the new one must fit.
  if (static_cast<size_t>(extension - pszPath) + std::wcslen(pszExt) >= MAX_PATH) return FALSE;
  std::wcscpy(extension, pszExt);
  return TRUE;
}

BOOL WINAPI PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
  if (!pszPath) return FALSE;
  // A path that already has an extension is left alone.
  if (*PathFindExtensionW(pszPath)) return FALSE;
  const wchar_t* extension = pszExt && *pszExt ? pszExt : L".exe";
  if (std::wcslen(pszPath) + std::wcslen(extension) >= MAX_PATH) return FALSE;
  std::wcscat(pszPath, extension);
  return TRUE;
}

void WINAPI PathStripPathW(LPWSTR pszPath) {
  if (!pszPath) return;
  LPWSTR name = PathFindFileNameW(pszPath);
  // The ranges overlap, hence wmemmove; the extra character is the terminator.
  if (name != pszPath) std::wmemmove(pszPath, name, std::wcslen(name) + 1);
}

void WINAPI PathUnquoteSpacesW(LPWSTR lpsz) {
  if (!lpsz) return;
  size_t length = std::wcslen(lpsz);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (length >= 2 && lpsz[0] == L'"' && lpsz[length - 1] == L'"') {
    std::wmemmove(lpsz, lpsz + 1, length - 2);
    lpsz[length - 2] = 0;
  }
}

BOOL WINAPI PathQuoteSpacesW(LPWSTR lpsz) {
  if (!lpsz || !std::wcschr(lpsz, L' ')) return FALSE;
  size_t length = std::wcslen(lpsz);
  // Two quotes and the terminator must fit, so the longest path accepted has 257 characters.
  if (length + 2 >= MAX_PATH) return FALSE;
  // The text moves before the opening quote is written, which would otherwise overwrite its first
  // character. The terminator is not moved, so it is set again at the end.
  std::wmemmove(lpsz + 1, lpsz, length);
  lpsz[0] = L'"';
  lpsz[length + 1] = L'"';
  lpsz[length + 2] = 0;
  return TRUE;
}
