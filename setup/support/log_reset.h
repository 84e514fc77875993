// Cutting a log file down when it has reached its size limit. Runs on the log thread
// while the file is opened.
#pragma once

#include "win32/api.h"

inline constexpr LONGLONG kLogResetKeepBytes = 2097152;  // 2 MiB of the newest records
inline constexpr int kLogResetHeadRecords = 40;
inline constexpr int kLogResetMaxMarkers = 100;

// Keeps the first 40 records, the markers of earlier resets, a new marker (type 3, UTF-16LE
// "~~~~~~~~~~~~[N]ResetLogSize~~~~~~~~~~~~~~~\r\n" with N = earlier markers + 1) and the
// newest records that total at most keepBytes, starting at a record boundary; the file
// ends behind them. True when the file was cut (the log may then be written); false when
// the handle is invalid, keepBytes is negative, the walk over the records failed or there
// was nothing to keep beyond the head, or a read or write failed. On failure the file
// pointer is left at the start of the file.
bool ResetLogSize(HANDLE file, LONGLONG keepBytes);
