#include "dialogs/dialog_log.h"

#include <unistd.h>

#include <cstdio>

#include "core/machine.h"
#include "core/unicode.h"
#include "sync/state_file.h"

namespace winlayer {
namespace {

std::string Quoted(const std::string& text) {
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

std::string Quoted(const std::wstring& text) { return Quoted(ToUtf8(text)); }

}  // namespace

void LogDialog(const DialogRecord& record) {
  std::string line = "{\"kind\":" + Quoted(record.kind) + ",\"caption\":" + Quoted(record.caption) +
                     ",\"text\":" + Quoted(record.text) + ",\"buttons\":" + Quoted(record.buttons) +
                     ",\"answer\":" + Quoted(record.answer);
  if (record.selection) line += ",\"selection\":" + Quoted(*record.selection);
  char owner[32] = "";
  if (record.owner)
    std::snprintf(owner, sizeof owner, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record.owner)));
  line += ",\"owner\":" + Quoted(std::string(owner));
  line += ",\"pid\":" + std::to_string(getpid()) + "}\n";
  auto file = StateFile::Lock(CurrentMachine().root / "dialogs.log");
  if (!file) return;
  file->Append(line);
}

}  // namespace winlayer
