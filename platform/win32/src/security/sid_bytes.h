// SIDs as bytes: validation, building, comparison and the "S-1-5-32-545" text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace winlayer {

using Bytes = std::vector<BYTE>;

// The length of the SID at `sid` when it is well formed and fits in `available` bytes, else 0.
size_t ValidSidLength(const void* sid, size_t available = SIZE_MAX);
// A copy of the (valid) SID at `sid`.
Bytes SidBytes(const void* sid);
bool SameSid(const void* a, const void* b);
std::vector<DWORD> SubAuthorities(const void* sid);
// S-1-<authority>-<sub>...: the authority is a 48-bit number.
Bytes MakeSid(uint64_t authority, std::initializer_list<DWORD> subAuthorities);
Bytes MakeSid(uint64_t authority, const std::vector<DWORD>& subAuthorities);

std::wstring SidToString(const void* sid);
// Accepts "S-1-..." (authority in decimal or 0x-hex) and the SDDL abbreviations of the
// well-known accounts ("WD", "SY", "BA", "BU" ...).
std::optional<Bytes> SidFromString(std::wstring_view text);

}  // namespace winlayer
