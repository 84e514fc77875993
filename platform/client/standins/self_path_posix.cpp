/*
 * Follows the /proc/self/exe link; the error code form does not throw on a failed read, and the
 * result is then an empty path.
 */
#include "self_path.h"

std::filesystem::path SelfFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}
