// The strsafe.h functions: a result code, and always a zero-terminated (possibly cut) text.
#include <algorithm>
#include <cwchar>
#include <string>

#include "text/format.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace {

// Needs cchDest of at least 1, since 0 - 1 would wrap to a huge size; callers check this with
// ValidSize. "abcdef" into 4 places leaves "abc" and returns STRSAFE_E_INSUFFICIENT_BUFFER.
HRESULT CopyCut(LPWSTR dest, size_t cchDest, std::wstring_view text) {
  size_t n = std::min(text.size(), cchDest - 1);
  std::wmemcpy(dest, text.data(), n);
  dest[n] = 0;
  return n < text.size() ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

// The upper bound also catches a negative number passed as a size, which arrives as a huge value.
bool ValidSize(size_t cch) { return cch > 0 && cch <= STRSAFE_MAX_CCH; }

}  // namespace

HRESULT StringCchVPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, va_list argList) {
  if (!ValidSize(cchDest) || !pszDest) return STRSAFE_E_INVALID_PARAMETER;
  // The destination is known to be usable by now, so it can be left as an empty string.
  if (!pszFormat) {
    pszDest[0] = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  return CopyCut(pszDest, cchDest, winlayer::FormatWide(pszFormat, argList));
}

HRESULT StringCchPrintfW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  HRESULT result = StringCchVPrintfW(pszDest, cchDest, pszFormat, args);
  va_end(args);
  return result;
}

HRESULT StringCchCopyW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  if (!ValidSize(cchDest) || !pszDest) return STRSAFE_E_INVALID_PARAMETER;
  return CopyCut(pszDest, cchDest, pszSrc ? pszSrc : L"");
}

HRESULT StringCchCopyNW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc, size_t cchToCopy) {
  if (!ValidSize(cchDest) || !pszDest) return STRSAFE_E_INVALID_PARAMETER;
  std::wstring_view source = pszSrc ? pszSrc : L"";
  // Stopping at cchToCopy is not an error; only a lack of room in pszDest is reported.
  return CopyCut(pszDest, cchDest, source.substr(0, std::min(cchToCopy, source.size())));
}

HRESULT StringCchCatW(LPWSTR pszDest, size_t cchDest, LPCWSTR pszSrc) {
  if (!ValidSize(cchDest) || !pszDest) return STRSAFE_E_INVALID_PARAMETER;
  size_t length = wcsnlen(pszDest, cchDest);
  // No terminator was found within cchDest, so there is no string to extend.
  if (length == cchDest) return STRSAFE_E_INVALID_PARAMETER;
  // At least one place is left, as CopyCut requires. With 8 places and "abcde" present, 3 remain,
  // so 2 characters are added and the old text stays.
  return CopyCut(pszDest + length, cchDest - length, pszSrc ? pszSrc : L"");
}

HRESULT StringCchLengthW(LPCWSTR psz, size_t cchMax, size_t* pcchLength) {
  if (!psz || !ValidSize(cchMax)) {
    if (pcchLength) *pcchLength = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  size_t length = wcsnlen(psz, cchMax);
  // A length equal to cchMax means no terminator was found, so the limit includes it: "abc" needs
  // a cchMax of at least 4.
  if (pcchLength) *pcchLength = length == cchMax ? 0 : length;
  return length == cchMax ? STRSAFE_E_INVALID_PARAMETER : S_OK;
}
