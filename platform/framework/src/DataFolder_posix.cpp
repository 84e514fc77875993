/*
 * Asks for the emulated machine's roaming folder, creating it if needed (TRUE), then maps the
 * Windows path to a host path; either failure gives an empty path.
 */
#include <optional>
#include <string>

#include "DataFolder.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"

// The emulated machine's folder, as a host path.
std::filesystem::path FindDataFolder() {
  WCHAR roaming[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, TRUE)) return {};
  std::optional<std::filesystem::path> host = winlayer::HostPath(std::wstring(roaming) + L"\\CorvexaData");
  return host ? *host : std::filesystem::path();
}
