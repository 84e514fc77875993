/*
 * Converts a RegKey tree to registry text and back. SerializeHive goes depth first through
 * WriteKey, where ValueLine picks a readable form if the data fits one and hex otherwise.
 * ParseHive joins continued lines, then lets each key heading choose the current key and adds the
 * value lines that follow to it. Writer and reader must agree on each form: a new form in
 * ValueLine needs its counterpart in ParseValue.
 */
#include "registry/reg_text.h"

#include <cstdio>
#include <sstream>

#include "core/unicode.h"
#include "win32/registry.h"

namespace winlayer {
namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00";

std::string Quote(const std::wstring& text) {
  std::string out = "\"";
  // Working on single bytes is enough: in UTF-8 the bytes of a multi-byte character are never
  // equal to a backslash or a quote.
  for (char c : ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The string a REG_SZ holds when it can be written in quotes: UTF-16LE with one closing zero
// and no other zero or line break.
bool PlainString(const std::string& data, std::wstring* text) {
  // Data of odd length or without a closing zero would come back changed, as ParseValue adds
  // exactly one zero to a quoted string; such data is written as hex(1) instead.
  if (data.size() < 2 || data.size() % 2 || data[data.size() - 1] || data[data.size() - 2]) return false;
  *text = FromUtf16Bytes(data.substr(0, data.size() - 2));
  // An inner zero or a line break would not survive as one quoted line of text.
  for (wchar_t c : *text)
    if (c == 0 || c == L'\r' || c == L'\n') return false;
  return true;
}

// `prefixLength` is the length of the name part already on the line, so that wrapping counts from
// the true column.
std::string Hex(DWORD type, const std::string& data, size_t prefixLength) {
  char head[16];
  // Binary data has the short form; other types carry their number in hex, so REG_MULTI_SZ, type
  // 7, becomes "hex(7):".
  std::string out = type == REG_BINARY ? std::string("hex:") : (std::snprintf(head, sizeof(head), "hex(%x):", type), head);
  size_t column = prefixLength + out.size();
  for (size_t i = 0; i < data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(data[i]));
    out += byte;
    column += 2;
    if (i + 1 < data.size()) {
      out += ',';
      ++column;
      // Breaks come only after a comma, never after the last byte. With the prefix "A"= the line
      // starts at column 8 and each byte takes 3, so the 23rd byte reaches 77 and wraps.
      // Continuation lines start at 2 for their indent and hold 25 bytes.
      if (column > 76) {
        out += "\\\n  ";
        column = 2;
      }
    }
  }
  return out;
}

std::string ValueLine(const RegValue& value) {
  std::string line = value.name.empty() ? "@" : Quote(value.name);
  line += '=';
  std::wstring text;
  if (value.type == REG_SZ && PlainString(value.data, &text)) return line + Quote(text);
  // A REG_DWORD of another length cannot be shown as a number without changing it, so it falls
  // through to hex(4).
  if (value.type == REG_DWORD && value.data.size() == 4) {
    unsigned number = 0;
    // The data is little-endian, so the loop starts at the last byte: 01 02 00 00 becomes
    // dword:00000201.
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
    char hex[16];
    std::snprintf(hex, sizeof(hex), "dword:%08x", number);
    return line + hex;
  }
  return line + Hex(value.type, value.data, line.size());
}

void WriteKey(std::ostringstream& out, const RegKey& key, const std::string& path, bool isRoot) {
  // Empty keys still get a heading, or they would be lost on reading. The root is the exception,
  // since ParseHive creates it in any case.
  if (!isRoot || !key.values.empty()) {
    out << "\n[" << path << "]\n";
    for (const auto& value : key.values) out << ValueLine(value) << "\n";
  }
  for (const auto& child : key.subkeys) WriteKey(out, child, path + "\\" + ToUtf8(child.name), false);
}

// Parsing.

bool ParseQuoted(const std::string& line, size_t* pos, std::string* out) {
  // Expects the opening quote at *pos, appends the unescaped text to `out` and leaves *pos just
  // after the closing quote. Without a closing quote it returns false, though `out` may already
  // hold text.
  if (*pos >= line.size() || line[*pos] != '"') return false;
  for (size_t i = *pos + 1; i < line.size(); ++i) {
    // A backslash makes the next character literal, whatever it is: \" gives a quote, and \n gives
    // the letter n, not a line break.
    if (line[i] == '\\' && i + 1 < line.size()) {
      *out += line[++i];
    } else if (line[i] == '"') {
      *pos = i + 1;
      return true;
    } else {
      *out += line[i];
    }
  }
  return false;
}

// Characters other than hex digits and commas are ignored, and a comma without digits before it
// adds nothing: "1,,0a" gives the bytes 01 and 0a.
std::string ParseHexBytes(const std::string& text) {
  std::string bytes;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d >= 0) {
      value = value * 16 + static_cast<unsigned>(d);
      ++digits;
    } else if (c == ',' && digits) {
      bytes += static_cast<char>(value);
      value = 0;
      digits = 0;
    }
  }
  // The last byte has no comma after it to store it.
  if (digits) bytes += static_cast<char>(value);
  return bytes;
}

bool ParseValue(const std::string& line, RegValue* value) {
  size_t pos = 0;
  std::string name;
  // The name stays empty, which is how the tree marks a key's default value.
  if (line[0] == '@') {
    pos = 1;
  } else if (!ParseQuoted(line, &pos, &name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  std::string data = line.substr(pos + 1);
  value->name = FromUtf8(name);
  if (!data.empty() && data[0] == '"') {
    size_t at = 0;
    std::string text;
    if (!ParseQuoted(data, &at, &text)) return false;
    value->type = REG_SZ;
    // Puts back the closing zero, two bytes in UTF-16LE, that PlainString cut off when writing.
    value->data = ToUtf16Bytes(FromUtf8(text)) + std::string(2, '\0');
  } else if (data.rfind("dword:", 0) == 0) {
    // std::stoul throws when there is no number or it is too large; ParseHive catches that and
    // drops the line.
    unsigned number = static_cast<unsigned>(std::stoul(data.substr(6), nullptr, 16));
    value->type = REG_DWORD;
    value->data.clear();
    // Low byte first, the reverse of the loop in ValueLine.
    for (int i = 0; i < 4; ++i) value->data += static_cast<char>((number >> (8 * i)) & 0xFF);
  } else if (data.rfind("hex:", 0) == 0) {
    value->type = REG_BINARY;
    value->data = ParseHexBytes(data.substr(4));
  } else if (data.rfind("hex(", 0) == 0) {
    size_t close = data.find("):");
    if (close == std::string::npos) return false;
    value->type = static_cast<DWORD>(std::stoul(data.substr(4, close - 4), nullptr, 16));
    value->data = ParseHexBytes(data.substr(close + 2));
  } else {
    return false;
  }
  return true;
}

// Joins continuation lines (ending in a backslash) and drops line ends.
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line, pending;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!pending.empty()) {
      // The indent of a continuation line is removed so that the bytes follow the previous comma
      // directly.
      size_t first = line.find_first_not_of(" \t");
      line = pending + (first == std::string::npos ? "" : line.substr(first));
      pending.clear();
    }
    // Only hex data continues this way; a backslash ending any other line is part of its text. The
    // joined line still contains "=hex", so data can run over many lines.
    if (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
      line.pop_back();
      pending = line;
      continue;
    }
    lines.push_back(line);
  }
  // The text ended on a continuation; the part read so far is kept as a line.
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

}  // namespace

std::string SerializeHive(const RegKey& root, const std::wstring& rootName) {
  std::ostringstream out;
  out << kHeader << "\n; The emulated machine's registry (UTF-8). Safe to read; change it with `winlayer reg`.\n";
  WriteKey(out, root, ToUtf8(rootName), true);
  return out.str();
}

RegKey ParseHive(const std::string& text, const std::wstring& rootName) {
  RegKey root;
  root.name = rootName;
  RegKey* current = nullptr;
  std::wstring prefix = rootName + L"\\";
  for (const std::string& line : LogicalLines(text)) {
    // The format's header line needs no case of its own: it comes before a heading and is not a
    // value line, so it is dropped below.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[' && line.back() == ']') {
      std::wstring path = FromUtf8(line.substr(1, line.size() - 2));
      // Reset first, so that values under a heading outside this root are skipped and not added to
      // the previous key.
      current = nullptr;
      if (EqualNoCase(path, rootName)) {
        current = &root;
      } else if (path.size() > prefix.size() && EqualNoCase(path.substr(0, prefix.size()), prefix)) {
        current = &root;
        std::wstring rest = path.substr(prefix.size());
        // Empty parts name no key, as in the registry functions' paths: a key of an empty
        // name would be its parent's own path, and a walk down the tree would never end.
        for (size_t start = 0; start <= rest.size();) {
          size_t end = rest.find(L'\\', start);
          if (end == std::wstring::npos) end = rest.size();
          // Missing parents are created and a repeated heading reaches the same key again. Each
          // heading walks anew from the root, because an insertion can move the keys in a list and
          // leave an older pointer dangling.
          if (end > start) current = &current->ChildOrNew(rest.substr(start, end - start));
          start = end + 1;
        }
      }
      continue;
    }
    RegValue value;
    try {
      // When a name occurs twice under a key, the later line wins, through SetValue.
      if (current && ParseValue(line, &value)) current->SetValue(value.name, value.type, std::move(value.data));
    } catch (const std::exception&) {
      // A malformed number: the line is skipped.
    }
  }
  return root;
}

}  // namespace winlayer
