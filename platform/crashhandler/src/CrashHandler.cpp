#include "crashhandler/CrashHandler.h"

#include <filesystem>

#include "FatalSignals.h"
#include "framework/Tools.h"

CrashHandler::CrashHandler() = default;

CrashHandler::~CrashHandler() { ReleaseFatalSignals(); }

void CrashHandler::SetupAppCenter() { PrepareFatalSignals(); }

bool CrashHandler::InitDumpHandler(const char* name, DumpCallback callback, void* context) {
  std::string data = Tools::os_data_folder();
  if (data.empty() || !name) return false;
  std::filesystem::path dumps = std::filesystem::path(data) / "dumps";
  std::error_code ec;
  std::filesystem::create_directories(dumps, ec);
  CatchFatalSignals({name, dumps.string(), std::move(callback), context});
  return true;
}
