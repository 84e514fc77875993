// The LinkInfo structure of a .lnk file: the target's volume (drive type, serial number,
// label) and its local path, in the ANSI code page and, when that cannot hold it, in UTF-16.
#pragma once

#include <optional>
#include <string>

#include "core/paths.h"
#include "shelllink/byte_stream.h"

namespace winlayer {

// nullopt when the path's drive is not in the machine's drive table.
std::optional<Bytes> LinkInfoForPath(const WinPath& path);

// The local path a LinkInfo names; nullopt when it names none (a network target).
std::optional<std::wstring> PathOfLinkInfo(const BYTE* info, size_t size);

}  // namespace winlayer
