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
  // The dump folder itself is made by the crash catcher, which refuses a link in its place.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(std::u8string(data.begin(), data.end())), ec);
  CatchCrashes({name, data + "/dumps", std::move(callback), context});
  return true;
}
