// The machine's clock (with machine.ini's overrides) in Windows' forms.
#include <chrono>

#include "core/machine.h"
#include "system/filetime.h"
#include "win32/errors.h"
#include "win32/system.h"

namespace {

using namespace std::chrono;

SYSTEMTIME FromUnixMilliseconds(int64_t ms) {
  // Rounds down, also before 1970, so that `rest` is never negative. For ms = -1 this gives day -1
  // and rest 86399999, which is 23:59:59.999 on 31 December 1969; plain division would give day 0
  // and rest -1.
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  year_month_day date{sys_days{std::chrono::days{days}}};
  weekday dayOfWeek{sys_days{std::chrono::days{days}}};
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(static_cast<int>(date.year()));
  st.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
  st.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
  // c_encoding counts from Sunday = 0, as wDayOfWeek does.
  st.wDayOfWeek = static_cast<WORD>(dayOfWeek.c_encoding());
  st.wHour = static_cast<WORD>(rest / 3600000);
  st.wMinute = static_cast<WORD>(rest / 60000 % 60);
  st.wSecond = static_cast<WORD>(rest / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(rest % 1000);
  return st;
}

int64_t UnixMillisecondsOf(const FILETIME& ft) {
  // A FILETIME counts units of 100 ns, 10000 to the millisecond. The epoch constant is in the same
  // units, so it is subtracted before the division.
  return (static_cast<int64_t>(winlayer::TicksOf(ft)) - winlayer::kFileTimeUnixEpoch) / 10000;
}

}  // namespace

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD WINAPI GetTickCount() { return static_cast<DWORD>(winlayer::TickCount64()); }
ULONGLONG WINAPI GetTickCount64() { return winlayer::TickCount64(); }

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) { *lpSystemTime = FromUnixMilliseconds(winlayer::NowLocalMilliseconds()); }
void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) { *lpSystemTime = FromUnixMilliseconds(winlayer::NowUtcMilliseconds()); }

void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  *lpSystemTimeAsFileTime = winlayer::FileTimeFromUnixMilliseconds(winlayer::NowUtcMilliseconds());
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  // With the top bit set, the tick count would turn negative when UnixMillisecondsOf casts it to a
  // signed type.
  if (!lpFileTime || !lpSystemTime || (lpFileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t ticks = winlayer::TicksOf(*lpFileTime);
  *lpSystemTime = FromUnixMilliseconds(UnixMillisecondsOf(*lpFileTime));
  lpSystemTime->wMilliseconds = static_cast<WORD>(ticks / 10000 % 1000);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME lpFileTime) {
  if (!st || !lpFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  year_month_day date{year{st->wYear}, month{st->wMonth}, day{st->wDay}};
  // FILETIME starts in 1601, and 30827 is the last year SYSTEMTIME allows. date.ok() refuses days
  // such as 30 February; wDayOfWeek is not looked at.
  if (st->wYear < 1601 || st->wYear > 30827 || !date.ok() || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = sys_days{date}.time_since_epoch().count();
  // One second and a half into 2 January 1970 gives 1 * 86400000 + 1 * 1000 + 500 = 86401500.
  int64_t ms = days * 86400000 + ((st->wHour * 60 + st->wMinute) * 60 + st->wSecond) * 1000LL + st->wMilliseconds;
  *lpFileTime = winlayer::FileTimeFromUnixMilliseconds(ms);
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (!lpFileTime || !lpLocalFileTime) return FALSE;
  // Minutes become 100 ns ticks: an offset of 120 gives 120 * 60 * 10000000 = 72000000000. The
  // machine's one offset applies whatever the date, so no daylight saving is worked out for the
  // time being converted.
  int64_t shift = winlayer::CurrentMachine().utcOffsetMinutes * 60LL * 10000000LL;
  *lpLocalFileTime = winlayer::FileTimeFromTicks(winlayer::TicksOf(*lpFileTime) + shift);
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (!lpLocalFileTime || !lpFileTime) return FALSE;
  // The same offset as in FileTimeToLocalFileTime, subtracted, so converting there and back
  // returns the original time while the setting is unchanged.
  int64_t shift = winlayer::CurrentMachine().utcOffsetMinutes * 60LL * 10000000LL;
  *lpFileTime = winlayer::FileTimeFromTicks(winlayer::TicksOf(*lpLocalFileTime) - shift);
  return TRUE;
}
