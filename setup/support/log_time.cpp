/*
 * Shifts the count by eight hours and splits it as if it were UTC, so no time zone data is needed.
 */
#include "support/log_time.h"

#include <chrono>

LogTimeFields LogTimeAtUtcPlus8(LONGLONG millisecondsUtc) {
  using namespace std::chrono;
  const LONGLONG ms = millisecondsUtc;
  LONGLONG seconds = ms / 1000;
  LONGLONG millis = ms % 1000;
  // Division truncates toward zero, so times before 1970 borrow a second: -1 ms becomes second -1
  // and 999 ms.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  const sys_seconds at{std::chrono::seconds(seconds + 8 * 3600)};
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{at - day};
  return LogTimeFields{int(date.year()),           int(unsigned(date.month())),    int(unsigned(date.day())),
                       int(time.hours().count()), int(time.minutes().count()), int(time.seconds().count()),
                       int(millis)};
}
