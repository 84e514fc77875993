// The fixed texts the log service writes.
#pragma once

#include "win32/api.h"

inline constexpr const wchar_t* kLogBeginBanner =
    L"===========================LogPrintBegin============================\r\n";
inline constexpr const wchar_t* kLogEndBanner =
    L"===========================LogPrintEnd==============================\r\n";
// Queued as one text, so all three lines share one record.
inline constexpr const wchar_t* kLogHeaderFormat = L"PID:[%d] \r\nOXVersion:[%s] \r\nCommandLine:[%s]\r\n";
// Widths are minimums: %03d turns 7 into 007, while %02d leaves a four-digit number whole.
inline constexpr const wchar_t* kLogLineFormat = L"[%02d-%02d-%02d %02d:%02d:%02d.%03d][%d]%s\r\n";
