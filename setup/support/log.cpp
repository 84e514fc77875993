// The setup program's logging entry points.
#include "support/log.h"

#include <cstdarg>
#include <memory>

#include "corvexa_version.h"
#include "support/data_folders.h"
#include "support/log_base.h"
#include "support/log_text.h"
#include "support/log_texts.h"
#include "support/log_time.h"

namespace {

constexpr const wchar_t* kSetupVersion = CORVEXA_VERSION_W;
constexpr int kDefaultLogLevel = 3;

}  // namespace

CLogBase& GetLogBase() {
  static CLogBase log;
  return log;
}

void OpenLog(bool restart, LPCWSTR filePath, int sizeLimitMiB) {
  const std::wstring config = GetConfigIniPath();
  const int level = int(GetPrivateProfileIntW(L"Default", L"LogLevel", kDefaultLogLevel, config.c_str()));
  CLogBase& log = GetLogBase();
  if (restart)
    log.Restart(filePath, kSetupVersion, level, sizeLimitMiB);
  else
    log.Open(filePath, kSetupVersion, level, sizeLimitMiB);
}

void WriteLog(int level, LPCWSTR format, ...) {
  CLogBase& log = GetLogBase();
  if (format == nullptr || !log.IsActive() || level < log.GetLevel()) return;

  const LogTimeFields at = LogTimeAtUtcPlus8(log.NowMilliseconds());
  va_list args;
  va_start(args, format);
  const std::wstring message = FormatLogMessage(format, args);
  va_end(args);

  log.QueueLine(kLogLineFormat, at.year, at.month, at.day, at.hour, at.minute, at.second, at.millisecond,
                int(GetCurrentThreadId()), message.c_str());
}

std::wstring FormatLogMessage(LPCWSTR format, va_list args) {
  // Value-initialised, so an empty or failed format gives an empty message.
  auto message = std::make_unique<wchar_t[]>(kLogLineUnits);
  _vsnwprintf_s(message.get(), kLogLineUnits, _TRUNCATE, format, args);
  CutToUtf16Units(message.get(), kLogLineUnits - 1);
  return message.get();
}
