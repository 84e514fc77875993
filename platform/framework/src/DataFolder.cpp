/*
 * Finds the host's data folder once and keeps the answer for the whole process. The static local
 * makes concurrent first calls wait for one result. Errors while creating subfolders are ignored.
 */
#include "DataFolder.h"

#include "PathText.h"
#include "framework/Tools.h"

namespace fs = std::filesystem;

const fs::path& ClientDataFolder() {
  static const fs::path folder = [] {
    fs::path found = FindDataFolder();
    std::error_code ec;
    if (!found.empty())
      for (const char* sub : {"logs", "dumps", "work"}) fs::create_directories(found / sub, ec);
    return found;
  }();
  return folder;
}

namespace Tools {

std::string os_data_folder() { return Utf8Text(ClientDataFolder()); }

}  // namespace Tools
