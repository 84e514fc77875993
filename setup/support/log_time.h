// Time stamps of log lines: wall-clock time at UTC+8, whatever the machine's time zone.
#pragma once

#include "win32/api.h"

struct LogTimeFields {
  int year, month, day, hour, minute, second, millisecond;
};

// millisecondsUtc: milliseconds since 1970-01-01 UTC. The date and hour roll over
// together (23:30 UTC is 07:30 of the next day).
LogTimeFields LogTimeAtUtcPlus8(LONGLONG millisecondsUtc);
