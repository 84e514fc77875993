// Time stamps of log lines: UTC+8 with date and hour rolling over together.
#include <gtest/gtest.h>

#include "support/log_time.h"

namespace {

struct Case {
  const char* what;
  LONGLONG utcMs;
  LogTimeFields expected;
};

TEST(LogTime, IsWallClockTimeAtUtcPlus8) {
  const Case cases[] = {
      // 2024-02-28 23:30:00.250 UTC: the next day, a leap day, at 07:30.
      {"rolls into a leap day", 1709163000250LL, {2024, 2, 29, 7, 30, 0, 250}},
      // 2023-12-31 16:00:00.999 UTC: midnight of the new year.
      {"rolls into the new year", 1704038400999LL, {2024, 1, 1, 0, 0, 0, 999}},
      // 2024-06-15 01:02:03.004 UTC.
      {"same day", 1718413323004LL, {2024, 6, 15, 9, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogTimeFields t = LogTimeAtUtcPlus8(c.utcMs);
    EXPECT_EQ(t.year, c.expected.year);
    EXPECT_EQ(t.month, c.expected.month);
    EXPECT_EQ(t.day, c.expected.day);
    EXPECT_EQ(t.hour, c.expected.hour);
    EXPECT_EQ(t.minute, c.expected.minute);
    EXPECT_EQ(t.second, c.expected.second);
    EXPECT_EQ(t.millisecond, c.expected.millisecond);
  }
}

}  // namespace
