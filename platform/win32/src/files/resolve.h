// Windows path arguments of the file functions, resolved to host paths.
#pragma once

#include <filesystem>
#include <optional>

#include "win32/types.h"

namespace winlayer {

struct ResolvedPath {
  std::filesystem::path host;
  bool trailingSeparator = false;  // the name ended with "\" or "/"
  bool isRoot = false;             // a drive root such as "C:\"
  wchar_t drive = 0;               // the drive letter, upper case
};

// nullopt with GetLastError set: ERROR_INVALID_PARAMETER for null, ERROR_PATH_NOT_FOUND for
// an empty name, an unknown drive or a UNC name.
std::optional<ResolvedPath> ResolveArgument(LPCWSTR name);

}  // namespace winlayer
