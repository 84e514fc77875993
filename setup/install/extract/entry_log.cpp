#include "install/extract/entry_log.h"

#include <cstdarg>
#include <utility>

#include "support/log.h"

void EntryLog::Write(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring line = FormatLogMessage(format, args);
  va_end(args);
  if (m_held)
    m_lines.push_back(std::move(line));
  else
    WriteLog(3, L"%s", line.c_str());
}

std::vector<std::wstring> EntryLog::TakeLines() {
  return std::exchange(m_lines, {});
}

void EntryLog::WriteLines(const std::vector<std::wstring>& lines) {
  for (const std::wstring& line : lines) WriteLog(3, L"%s", line.c_str());
}
