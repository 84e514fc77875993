// The arguments of "winlayer reg", in the manner of reg.exe: a key written
// HKLM\..., HKCU\..., HKCR\... (or the long root names), /v NAME or /ve, /t TYPE, /d DATA,
// /s, /va, /f, and /reg:32 (the default: the view every program of the layer sees) or /reg:64.
#pragma once

#include <optional>
#include <string>

#include "command_registry.h"
#include "win32/api.h"

namespace winlayer::tool {

struct RegArguments {
  HKEY root = nullptr;
  std::wstring rootName;  // HKEY_LOCAL_MACHINE ...
  std::wstring subKey;
  std::optional<std::wstring> value;  // /v NAME, or "" for /ve
  std::wstring type = L"REG_SZ";
  std::optional<std::wstring> data;
  bool recursive = false, allValues = false, force = false;
  REGSAM view = KEY_WOW64_32KEY;

  std::wstring FullName() const { return subKey.empty() ? rootName : rootName + L"\\" + subKey; }
};

// nullopt after printing the error.
std::optional<RegArguments> ParseRegArguments(const Arguments& arguments, size_t first);
// reg.exe's question when /f is missing; true for a yes.
bool Confirm(const std::wstring& question);
void PrintError(const char* message);

}  // namespace winlayer::tool
