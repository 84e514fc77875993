// WideCharToMultiByte, MultiByteToWideChar, GetACP and GetOEMCP.
#include <cstring>
#include <cwchar>
#include <string>

#include "text/codepage.h"
#include "win32/errors.h"
#include "win32/text.h"

namespace {

// Returns 0 so that a caller can record the error and leave in one statement.
int Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

}  // namespace

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  // A length of zero is refused rather than taken as empty text. A null output pointer is accepted
  // only together with size 0, which is the measuring call.
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte && !lpMultiByteStr))
    return Fail(ERROR_INVALID_PARAMETER);
  UINT codePage = winlayer::ActualCodePage(CodePage);
  // For UTF-8 the two default-character arguments must both be null.
  if (codePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return Fail(ERROR_INVALID_PARAMETER);
  if (!winlayer::CodePageSupported(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  // A negative length means zero-terminated input, and the + 1 makes the terminator part of the
  // text: "abc" with -1 handles 4 characters, with 3 only 3.
  size_t length = cchWideChar < 0 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
  std::wstring_view text(lpWideCharStr, length);
  // The strict check runs before the conversion, because ToCodePage reports only replaced
  // characters. A wide character here holds a whole code point, so any surrogate value is an
  // error.
  if (codePage == CP_UTF8 && (dwFlags & WC_ERR_INVALID_CHARS))
    for (wchar_t c : text)
      if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<uint32_t>(c) > 0x10FFFF) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  bool usedDefault = false;
  std::string bytes = winlayer::ToCodePage(text, codePage, lpDefaultChar ? std::string_view(lpDefaultChar, 1) : "?",
                                           &usedDefault);
  // Set before the size checks, so a measuring call and a call with too small a buffer report it
  // as well.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault;
  if (cbMultiByte == 0) return static_cast<int>(bytes.size());
  // Text that does not fit is not copied even in part.
  if (bytes.size() > static_cast<size_t>(cbMultiByte)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar && !lpWideCharStr))
    return Fail(ERROR_INVALID_PARAMETER);
  UINT codePage = winlayer::ActualCodePage(CodePage);
  if (!winlayer::CodePageSupported(codePage)) return Fail(ERROR_INVALID_PARAMETER);
  size_t length = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  bool invalid = false;
  std::wstring text = winlayer::FromCodePage(std::string_view(lpMultiByteStr, length), codePage, &invalid);
  // Without the flag, the replacement characters simply stay in the result.
  if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  if (cchWideChar == 0) return static_cast<int>(text.size());
  if (text.size() > static_cast<size_t>(cchWideChar)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // No terminator is added here: the output ends with one only if the input length covered it.
  std::wmemcpy(lpWideCharStr, text.data(), text.size());
  return static_cast<int>(text.size());
}

UINT WINAPI GetACP() { return winlayer::ActualCodePage(CP_ACP); }
UINT WINAPI GetOEMCP() { return winlayer::ActualCodePage(CP_OEMCP); }
