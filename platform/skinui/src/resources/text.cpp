/*
 * Converts between UTF-8 and wide strings one code point at a time, and compares texts without
 * regard to case. Where wchar_t is 16 bits, code points from 0x10000 up are split into surrogate
 * pairs on the way in and joined again on the way out.
 */
#include "resources/text.h"

#include <cctype>
#include <cwctype>

namespace skinui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendWide(std::wstring& out, char32_t cp) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
      cp -= 0x10000;
      out.push_back(wchar_t(0xD800 + (cp >> 10)));
      out.push_back(wchar_t(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out.push_back(wchar_t(cp));
}

// Decodes one UTF-8 sequence at `at`, advancing it; malformed input yields U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& at) {
  unsigned char lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return kReplacement;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
  // bytes. E2 82 AC thus builds 0x2, 0x82, then 0x20AC.
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks the sequence is not consumed, so E2 41 yields U+FFFD followed by "A".
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return kReplacement;
    cp = cp << 6 | (static_cast<unsigned char>(s[at++]) & 0x3F);
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | cp >> 6));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | cp >> 12));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | cp >> 18));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::wstring FromUtf8(std::string_view text) {
  // A leading byte order mark would otherwise become a character of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::wstring out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) AppendWide(out, DecodeUtf8(text, at));
  return out;
}

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = char32_t(text[i]);
    if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra ++i consumes the second
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00);
    }
    AppendUtf8(out, cp);
  }
  return out;
}

bool SameTextNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
  return true;
}

// toupper is defined only for unsigned char values and EOF, hence the casts for bytes above 0x7F.
bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace skinui
