// Building one log record from payload bytes.
#pragma once

#include <vector>

#include "support/log_format.h"
#include "win32/api.h"

// Fills record with a 32-byte header (signature, type 0, key = GetTickCount(), payload
// length = count) and the scrambled copy of the data; the caller may change the type
// field afterwards. S_OK, or E_INVALIDARG when data is null or count is 0.
HRESULT BuildLogRecord(const BYTE* data, DWORD count, std::vector<BYTE>& record);
