/*
 * Builds one JSON line from a dialog record and appends it to the machine's log under a file lock.
 * The line is complete before the lock is taken, and when locking fails the record is dropped
 * without an error.
 */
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
  // The key is left out when there is no selection, as for message boxes.
  if (record.selection) line += ",\"selection\":" + JsonQuoted(*record.selection);
  char owner[32] = "";
  if (record.owner)
    std::snprintf(owner, sizeof owner, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record.owner)));
  line += ",\"owner\":" + JsonQuoted(std::string(owner));
  line += ",\"pid\":" + std::to_string(getpid()) + "}\n";
  auto file = StateFile::Lock(CurrentMachine().root / "dialogs.log");
  if (!file) return;
  file->Append(line);
}

}  // namespace winlayer
