// For platform code that works with host files (Qt, the client's libraries): the host path
// of a Windows path of the emulated machine, and back. Not a Windows API.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winlayer {

// nullopt when the drive is not in the machine's drive table.
std::optional<std::filesystem::path> HostPath(std::wstring_view windowsPath);
// nullopt when no drive holds the host path.
std::optional<std::wstring> WindowsPath(const std::filesystem::path& hostPath);

}  // namespace winlayer
