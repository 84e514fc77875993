// Host errno values as Windows error codes.
#pragma once

#include <filesystem>

#include "win32/types.h"

namespace winlayer {

DWORD Win32ErrorFromErrno(int err);
// SetLastError(Win32ErrorFromErrno(err)); returns the code.
DWORD SetLastErrorFromErrno(int err);
// The code Windows gives for a missing name: ERROR_FILE_NOT_FOUND when its folder exists,
// else ERROR_PATH_NOT_FOUND.
DWORD MissingNameError(const std::filesystem::path& host);

}  // namespace winlayer
