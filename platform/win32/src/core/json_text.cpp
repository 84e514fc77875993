/*
 * Builds JSON string literals byte by byte; wide text is converted to UTF-8 first and takes the
 * same path.
 */
#include "core/json_text.h"

#include <cstdio>

#include "core/unicode.h"

namespace winlayer {

std::string JsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonQuoted(const std::wstring& text) { return JsonQuoted(ToUtf8(text)); }


}  // namespace winlayer
