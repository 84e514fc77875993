// Value data between callers and the hive: string types arrive and leave as this host's
// WCHARs (4 bytes each) and are stored as Windows stores them (UTF-16LE); other types pass
// unchanged.
#pragma once

#include <string>

#include "win32/types.h"

namespace winlayer {

bool IsStringType(DWORD type);
std::string StoredFromCaller(DWORD type, const BYTE* data, DWORD size);
std::string CallerFromStored(DWORD type, const std::string& stored);
// Copies caller-form data with RegQueryValueExW's rules (size reporting; ERROR_MORE_DATA,
// with the part that fits in the buffer).
LONG DeliverData(const std::string& data, LPBYTE out, LPDWORD size);

}  // namespace winlayer
