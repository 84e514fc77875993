/*
 * Converts text between wide strings and Windows code pages through iconv. The public functions
 * first resolve the symbolic code pages with ActualCodePage, then take a descriptor from a
 * per-thread cache keyed by code page and direction. Because descriptors are reused and carry
 * conversion state, each conversion resets its descriptor before use. Text to UTF-8 bypasses iconv
 * and goes to ToUtf8, while UTF-8 to text uses the same loop as other code pages.
 */
#include "text/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>

#include "core/machine.h"
#include "core/unicode.h"
#include "win32/text.h"

namespace winlayer {
namespace {

// Pages without a case of their own follow the pattern "CP" plus the number, so 1252 becomes
// "CP1252".
std::string IconvName(UINT codePage) {
  switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 936: return "CP936";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codePage);
  }
}

UINT OemCodePageOf(UINT ansi) {
  switch (ansi) {
    case 1252: return 437;
    case 1250: return 852;
    case 1251: return 866;
    default: return ansi;  // the East Asian code pages are their own OEM code pages
  }
}

// The descriptors a thread opened, closed when the thread ends.
struct Converters : std::map<std::pair<UINT, bool>, iconv_t> {
  ~Converters() {
    for (auto& [key, cd] : *this)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

// One iconv descriptor per thread and direction, opened on first use.
iconv_t Converter(UINT codePage, bool toWide) {
  thread_local Converters converters;
  auto key = std::make_pair(codePage, toWide);
  auto it = converters.find(key);
  if (it != converters.end()) return it->second;
  std::string name = IconvName(codePage);
  // UTF-32LE matches a 4-byte little-endian wchar_t, which lets both directions work directly on
  // wstring memory.
  iconv_t cd = toWide ? iconv_open("UTF-32LE", name.c_str()) : iconv_open(name.c_str(), "UTF-32LE");
  // A failed open is stored too, so an unknown code page is not tried again on this thread; users
  // must compare the result with -1.
  converters[key] = cd;
  return cd;
}

}  // namespace

// Replaces the symbolic values by the machine's code page; with an ANSI page of 1252, CP_OEMCP
// becomes 437. Real numbers pass through, so calling it twice does no harm.
UINT ActualCodePage(UINT codePage) {
  UINT ansi = CurrentMachine().ansiCodePage;
  if (codePage == CP_ACP || codePage == CP_THREAD_ACP) return ansi;
  if (codePage == CP_OEMCP) return OemCodePageOf(ansi);
  return codePage;
}

bool CodePageSupported(UINT codePage) {
  codePage = ActualCodePage(codePage);
  return codePage == CP_UTF8 || Converter(codePage, false) != reinterpret_cast<iconv_t>(-1);
}

// Each character the code page cannot hold is replaced by defaultChar and reported through
// usedDefault. An unsupported code page gives an empty string with usedDefault false.
std::string ToCodePage(std::wstring_view text, UINT codePage, std::string_view defaultChar, bool* usedDefault) {
  codePage = ActualCodePage(codePage);
  if (usedDefault) *usedDefault = false;
  if (codePage == CP_UTF8) return ToUtf8(text);
  iconv_t cd = Converter(codePage, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  std::string buffer(64, '\0');
  auto* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(wchar_t);
  // Output is collected in 64-byte pieces. E2BIG only means the piece is full, so the loop goes
  // round again; iconv has already advanced the input.
  while (inLeft > 0) {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer.data(), buffer.size() - dstLeft);
    // iconv stops at the offending character, so it is stepped over by hand; otherwise the loop
    // would not advance.
    if (result == static_cast<size_t>(-1) && errno == EILSEQ) {
      out += defaultChar;
      if (usedDefault) *usedDefault = true;
      in += sizeof(wchar_t);
      inLeft -= sizeof(wchar_t);
    } else if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      break;
    }
  }
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  // A call without input writes any closing shift sequence that a stateful encoding needs.
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer.data(), buffer.size() - dstLeft);
  return out;
}

std::wstring FromCodePage(std::string_view bytes, UINT codePage, bool* invalid) {
  codePage = ActualCodePage(codePage);
  if (invalid) *invalid = false;
  iconv_t cd = Converter(codePage, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const wchar_t replacement = codePage == CP_UTF8 ? L'\xFFFD' : L'?';
  std::wstring out;
  std::wstring buffer(64, L'\0');
  auto* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* dst = reinterpret_cast<char*>(buffer.data());
    size_t dstLeft = buffer.size() * sizeof(wchar_t);
    size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    // dstLeft counts bytes while the string counts characters, hence the division.
    out.append(buffer.data(), buffer.size() - dstLeft / sizeof(wchar_t));
    // EINVAL means the input ends inside a multibyte sequence; it is handled like a bad byte. One
    // byte is skipped per replacement, so "A", 0xFF, "B" in UTF-8 gives A, U+FFFD, B.
    if (result == static_cast<size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
      out += replacement;
      if (invalid) *invalid = true;
      ++in;
      --inLeft;
      // Drops state left by the failed sequence, so decoding starts afresh at the next byte.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      break;
    }
  }
  return out;
}

}  // namespace winlayer
