// The shell folders of a machine as Windows paths (no trailing backslash): the usual
// Windows 10 folders below C: for the configured user, as a 32-bit program sees them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/machine.h"

namespace winlayer {

std::optional<std::wstring> KnownFolderPath(const Machine& machine, int csidl);
// C:\Users\<user>\AppData\Local\Temp
std::wstring TempFolderPath(const Machine& machine);
// The folders every new system drive gets (Users, AppData, Program Files, Windows ...).
std::vector<std::wstring> SkeletonFolders(const Machine& machine);

}  // namespace winlayer
