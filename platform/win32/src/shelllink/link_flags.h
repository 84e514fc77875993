// Constants of the Shell Link binary file format.
#pragma once

#include "win32/types.h"

namespace winlayer {

inline constexpr DWORD kHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} in its stored byte order.
inline constexpr BYTE kShellLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags.
inline constexpr DWORD kHasLinkTargetIdList = 0x00000001;
inline constexpr DWORD kHasLinkInfo = 0x00000002;
inline constexpr DWORD kHasName = 0x00000004;
inline constexpr DWORD kHasRelativePath = 0x00000008;
inline constexpr DWORD kHasWorkingDir = 0x00000010;
inline constexpr DWORD kHasArguments = 0x00000020;
inline constexpr DWORD kHasIconLocation = 0x00000040;
inline constexpr DWORD kIsUnicode = 0x00000080;
inline constexpr DWORD kHasExpString = 0x00000200;

// Extra data blocks.
inline constexpr DWORD kEnvironmentVariableBlock = 0xA0000001;

}  // namespace winlayer
