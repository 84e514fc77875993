// Finding the program CreateProcessW starts: lpApplicationName as given, or the first
// token of the command line, tried the Windows way (".exe" appended to a name without
// extension; an unquoted name with blanks tried at each blank, shortest first; a name
// without a folder looked for beside this program, then in the current folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "win32/types.h"

namespace winlayer {

struct FoundProgram {
  std::wstring windowsPath;
  std::filesystem::path hostPath;
};

// nullopt with the error (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND ...) in `error`.
std::optional<FoundProgram> FindProgram(LPCWSTR applicationName, LPCWSTR commandLine, DWORD* error);

// The host path of a Windows path, relative ones taken from the current folder.
std::optional<std::filesystem::path> HostPathOf(const std::wstring& windowsPath);

}  // namespace winlayer
