#include "shelllink/target_facts.h"

#include <sys/stat.h>

#include <chrono>

#include "core/paths.h"

namespace winlayer {

TargetFacts FactsOf(const std::wstring& windowsPath) {
  TargetFacts facts;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(windowsPath.c_str(), GetFileExInfoStandard, &data)) return facts;
  facts.exists = true;
  facts.attributes = data.dwFileAttributes;
  facts.created = data.ftCreationTime;
  facts.accessed = data.ftLastAccessTime;
  facts.written = data.ftLastWriteTime;
  facts.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  struct stat info {};
  if (auto host = HostPath(windowsPath); host && stat(host->c_str(), &info) == 0) facts.fileId = info.st_ino;
  return facts;
}

DWORD FatDateTime(const FILETIME& time) {
  using namespace std::chrono;
  constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;
  int64_t ticks = (int64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) - kUnixEpochIn100ns;
  sys_seconds instant{seconds(ticks / 10000000)};
  auto day = floor<days>(instant);
  year_month_day date{day};
  hh_mm_ss clock{instant - day};
  int year = int(date.year());
  if (year < 1980 || year > 2107) return 0;
  DWORD fatDate = DWORD(year - 1980) << 9 | unsigned(date.month()) << 5 | unsigned(date.day());
  DWORD fatTime = DWORD(clock.hours().count()) << 11 | DWORD(clock.minutes().count()) << 5 |
                  DWORD(clock.seconds().count() / 2);
  return fatDate | fatTime << 16;
}

}  // namespace winlayer
