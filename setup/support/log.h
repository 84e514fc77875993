// The setup program's logging calls. WriteLog may be called from any thread at any time;
// before OpenLog, after the log ended, or below the configured level the line is dropped.
#pragma once

#include <cstdarg>
#include <string>

#include "win32/api.h"

class CLogBase;

// Reads "LogLevel" (section "Default" of GetConfigIniPath(), default 3) and opens the log
// (restart false) or restarts it (restart true) with the setup version (CORVEXA_VERSION). The setup
// program calls it once at start-up: OpenLog(false, <log folder>\CorvexaSetup_<pid>_<tick>.log, 10).
void OpenLog(bool restart, LPCWSTR filePath, int sizeLimitMiB);

// Queues "[yyyy-mm-dd hh:mm:ss.mmm][thread id]<message>\r\n" (time at UTC+8) when level is
// at least the configured level. format follows Windows rules (%s takes a wide string);
// the message is cut to 4,999 UTF-16 units. Every call site of the setup uses level 3.
void WriteLog(int level, LPCWSTR format, ...);
// The message part of such a line, formatted and cut as WriteLog does it.
std::wstring FormatLogMessage(LPCWSTR format, va_list args);

// The one CLogBase, made on first use (safe against concurrent first calls) and destroyed
// at process exit, which stops the log thread and writes the end banner.
CLogBase& GetLogBase();
