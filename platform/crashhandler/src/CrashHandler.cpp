#include "crashhandler/CrashHandler.h"

#include <filesystem>

#include "CrashCatcher.h"
#include "framework/Tools.h"

CrashHandler::CrashHandler() = default;

CrashHandler::~CrashHandler() { ReleaseCrashCatcher(); }

void CrashHandler::SetupAppCenter() { PrepareCrashCatcher(); }

bool CrashHandler::InitDumpHandler(const char* name, DumpCallback callback, void* context) {
  std::string data = Tools::os_data_folder();
  if (data.empty() || !name) return false;
  // The data folder comes as UTF-8 text, which std::filesystem takes as such only from u8string.
  const std::string dumps = data + "/dumps";
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(std::u8string(dumps.begin(), dumps.end())), ec);
  CatchCrashes({name, dumps, std::move(callback), context});
  return true;
}
