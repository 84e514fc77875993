/*
 * Asks Windows for the roaming folder, creating it if needed (TRUE); failure gives an empty path.
 */
#include <string>

#include "DataFolder.h"
#include "win32/api.h"

std::filesystem::path FindDataFolder() {
  WCHAR roaming[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, TRUE)) return {};
  return std::filesystem::path(std::wstring(roaming)) / L"CorvexaData";
}
