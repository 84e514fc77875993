// Reading and writing INI files on the emulated drives with the encoding Windows uses:
// UTF-16LE when the file starts with its byte-order mark, else the ANSI code page.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "profile/ini_document.h"
#include "win32/types.h"

namespace winlayer {

// A file name without a folder names a file in C:\Windows.
std::wstring ProfilePath(LPCWSTR fileName);
// The document, or nullopt with GetLastError set (ERROR_FILE_NOT_FOUND for a missing file).
std::optional<IniDocument> ReadProfile(const std::wstring& path);
// Reads, lets `edit` change the document, and writes it back in the file's encoding
// (creating the file when `create`). FALSE with GetLastError set on failure.
BOOL EditProfile(const std::wstring& path, bool create, const std::function<bool(IniDocument&)>& edit);

}  // namespace winlayer
