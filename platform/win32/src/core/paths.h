// Windows paths on the host: "C:\Users\me\x.txt" is the drive table's host folder for C
// followed by the components, each matched case-insensitively against what exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace winlayer {

struct WinPath {
  wchar_t drive = 0;                     // upper-case letter; 0 for a relative path
  std::vector<std::wstring> components;  // after resolving "." and ".."
};

// Splits and normalises a Windows path the way GetFullPathNameW does ("\" and "/" both
// separate, repeated separators collapse, "." and ".." resolve lexically, "\\?\" is dropped).
// Relative paths resolve against the host's current folder. nullopt for UNC and device paths.
std::optional<WinPath> ParseWindowsPath(std::wstring_view path);

// The host path, or nullopt (with ERROR_PATH_NOT_FOUND set) when the drive is not in the table.
std::optional<std::filesystem::path> HostPath(std::wstring_view windowsPath);
std::optional<std::filesystem::path> HostPath(const WinPath& path);

// The Windows path of a host path: through the drive whose folder holds it (the longest match).
std::optional<std::wstring> WindowsPath(const std::filesystem::path& hostPath);

// "C:\a\b" from parsed parts.
std::wstring FormatWindowsPath(const WinPath& path);

}  // namespace winlayer
