// The object behind a Tools::config_data handle: one INI file, its memory copy and a lock
// (stores are used from the GUI thread, log callbacks and the crash handler's thread).
#pragma once

#include <filesystem>
#include <mutex>

#include "IniFile.h"

namespace Tools {

struct config_data {
  explicit config_data(std::filesystem::path path) : file(std::move(path)) {}

  std::mutex lock;
  const std::filesystem::path file;
  IniFile ini;
  // The last reload failed: the memory copy may lack what the file holds, so it is not saved.
  bool unread = false;
};

}  // namespace Tools
