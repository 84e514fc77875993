// The folder of the running stand-in executable (host path).
#pragma once

#include <filesystem>

inline std::filesystem::path SelfFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}
