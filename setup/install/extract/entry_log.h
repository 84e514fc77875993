// Where an extraction's log lines go: straight to the setup log, or held for the thread that
// logs the entries in archive order (an entry written ahead of its turn is logged when its
// turn comes, by that thread, so the log reads as if one thread had written everything).
#pragma once

#include <string>
#include <vector>

#include "win32/api.h"

class EntryLog {
 public:
  // held: keep the lines until TakeLines; otherwise write each at once (level 3).
  explicit EntryLog(bool held) : m_held(held) {}

  // printf-style, as WriteLog.
  void Write(LPCWSTR format, ...);
  // The lines held since the last call, oldest first.
  std::vector<std::wstring> TakeLines();

  // Writes lines taken from a held log into the setup log, on the calling thread.
  static void WriteLines(const std::vector<std::wstring>& lines);

 private:
  bool m_held;
  std::vector<std::wstring> m_lines;
};
