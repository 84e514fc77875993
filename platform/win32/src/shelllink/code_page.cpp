/*
 * Converts between UTF-16 text and the ANSI code page, measuring the result with a first call and
 * filling it with a second. Empty input returns early because the Windows functions reject a
 * length of 0.
 */
#include "shelllink/code_page.h"

#include "win32/text.h"

namespace winlayer {

std::string ToAnsi(std::wstring_view text, bool* exact) {
  if (exact) *exact = true;
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  // The explicit length keeps a terminator out of the result. Without best-fit mapping, a
  // character missing from the code page becomes the default character and sets usedDefault,
  // rather than passing as a lookalike.
  int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr, &usedDefault);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size, nullptr, &usedDefault);
  if (exact) *exact = size > 0 && !usedDefault;
  return bytes;
}

std::wstring FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  int length = static_cast<int>(bytes.size());
  int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), size);
  return text;
}

}  // namespace winlayer
