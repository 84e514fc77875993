/*
 * Turns a parsed record into printable UTF-8. FormatRecord chooses the decoder by record type:
 * reset markers are read as UTF-16LE, everything else through the code page. Both decoders produce
 * code points that pass through one UTF-8 encoder, and the line ends are evened out last, over
 * prefix and text together.
 */
#include "record_text.h"

#include <cstdio>

#include "support/log_format.h"
#include "win32/api.h"

namespace setuplog {

namespace {

// Encodes without checking c, so replacing invalid values is left to the caller. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Drops a CR when an LF follows and keeps a lone one. "a\r\nb" becomes "a\nb\n", and empty text
// becomes a single line end.
std::string PeopleLineEnds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  if (out.empty() || out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

std::string DecodeCodePage(const std::vector<uint8_t>& bytes, unsigned codePage) {
  if (bytes.empty()) return {};
  const UINT page = codePage == 0 ? GetACP() : codePage;
  const auto* source = reinterpret_cast<LPCSTR>(bytes.data());
  const int count = MultiByteToWideChar(page, 0, source, int(bytes.size()), nullptr, 0);
  std::string out;
  if (count <= 0) {
    // An unknown code page: show the bytes, printable ASCII as it is.
    for (uint8_t b : bytes) AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(0xFFFD));
    return out;
  }
  std::wstring wide(size_t(count), L'\0');
  MultiByteToWideChar(page, 0, source, int(bytes.size()), wide.data(), count);
  for (wchar_t c : wide) AppendUtf8(out, char32_t(c));
  return out;
}

std::string DecodeUtf16Le(const std::vector<uint8_t>& bytes) {
  std::string out;
  // An odd byte at the end is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = char32_t(bytes[i] | (bytes[i + 1] << 8));
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = char32_t(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra
        // step below skips the low half.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A surrogate still here has no partner and cannot be encoded in UTF-8.
    AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? char32_t(0xFFFD) : unit);
  }
  return out;
}

std::string FormatRecord(const LogRecord& record, const PrintOptions& options) {
  std::string out;
  if (options.raw) {
    char prefix[120];
    // The length is in payload bytes, not decoded characters.
    std::snprintf(prefix, sizeof prefix, "@%llu type %u key 0x%08X length %zu | ",
                  static_cast<unsigned long long>(record.offset), record.type, record.key, record.payload.size());
    out += prefix;
  }
  if (record.type == kLogRecordResetMarker) {
    out += "[size reset] ";
    out += DecodeUtf16Le(record.payload);
  } else {
    // Unknown types are flagged but still decoded as code-page text, so their content remains
    // visible.
    if (record.type != kLogRecordText) out += "[type " + std::to_string(record.type) + "] ";
    out += DecodeCodePage(record.payload, options.codePage);
  }
  return PeopleLineEnds(out);
}

}  // namespace setuplog
