#include "dialogs/dialog_log.h"

#include <unistd.h>

#include "core/machine.h"
#include "core/json_text.h"
#include "sync/state_file.h"

namespace winlayer {

void LogDialog(const DialogRecord& record) {
  std::string line = "{\"kind\":" + JsonQuoted(record.kind) + ",\"caption\":" + JsonQuoted(record.caption) +
                     ",\"text\":" + JsonQuoted(record.text) + ",\"buttons\":" + JsonQuoted(record.buttons) +
                     ",\"answer\":" + JsonQuoted(record.answer);
  if (record.selection) line += ",\"selection\":" + JsonQuoted(*record.selection);
  line += ",\"pid\":" + std::to_string(getpid()) + "}\n";
  auto file = StateFile::Lock(CurrentMachine().root / "dialogs.log");
  if (!file) return;
  file->Append(line);
}

}  // namespace winlayer
