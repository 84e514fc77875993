#include "DataFolder.h"

#include <optional>
#include <string>

#include "framework/Tools.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"

namespace fs = std::filesystem;

namespace {

fs::path FindDataFolder() {
  WCHAR roaming[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, TRUE)) return {};
  std::optional<fs::path> host = winlayer::HostPath(std::wstring(roaming) + L"\\CorvexaData");
  if (!host) return {};
  std::error_code ec;
  for (const char* sub : {"logs", "dumps", "work"}) fs::create_directories(*host / sub, ec);
  return *host;
}

}  // namespace

const fs::path& ClientDataFolder() {
  static const fs::path folder = FindDataFolder();
  return folder;
}

namespace Tools {

std::string os_data_folder() { return ClientDataFolder().string(); }

}  // namespace Tools
