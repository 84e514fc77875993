// Reading the text of machine.ini into a Machine, and the Machine's look-ups.
#include "core/machine.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <ctime>
#include <sstream>

#include "core/unicode.h"
#include "win32/files.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

// Text made up only of white space comes back empty. The carriage return is in the set because
// getline leaves it on lines that end in CRLF.
std::string Trim(std::string s) {
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Drops an inline "; comment" (a semicolon after white space).
std::string StripComment(const std::string& value) {
  // Starting at 1 keeps value[i - 1] in range and lets a semicolon in first place stand as text:
  // "a ;b" gives "a", while "a;b" and ";b" stay whole.
  for (size_t i = 1; i < value.size(); ++i)
    if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return Trim(value.substr(0, i));
  return Trim(value);
}

// tm_gmtoff is in seconds east of UTC and includes daylight saving at this moment, so UTC+5:30
// gives 19800 / 60 = 330.
int HostUtcOffsetMinutes() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

// The time of day is optional: its parts start at zero, so "2024-03-01" alone means midnight.
std::optional<int64_t> ParseLocalTime(const std::string& text) {
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
  if (n < 3) n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
  if (n < 3) return std::nullopt;
  using namespace std::chrono;
  // Only a real date and time of day counts; anything else leaves the clock running free.
  const year_month_day date = year(y) / month(mo) / day(d);
  if (y < 1601 || y > 9999 || mo < 1 || d < 1 || !date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59 || ms < 0 || ms > 999)
    return std::nullopt;
  // The result is milliseconds since 1970 with the local time read as if it were UTC. "1970-01-02
  // 00:00:01" gives 86400000 + 1000 = 86401000. The LL keeps the sum in 64 bits.
  auto days = sys_days(date).time_since_epoch();
  return duration_cast<milliseconds>(days).count() + ((h * 60 + mi) * 60 + s) * 1000LL + ms;
}

// Words match in lower case only, and an unknown word counts as a fixed drive.
UINT DriveType(const std::string& name) {
  if (name == "removable") return DRIVE_REMOVABLE;
  if (name == "remote") return DRIVE_REMOTE;
  if (name == "cdrom") return DRIVE_CDROM;
  if (name == "ramdisk") return DRIVE_RAMDISK;
  return DRIVE_FIXED;
}

// "300MiB", "64KiB", "2GiB" or plain bytes; nullopt for anything else or a figure past 64 bits.
std::optional<uint64_t> ParseCapacity(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const uint64_t number = std::strtoull(text.c_str(), &end, 10);
  // The minus sign is refused by hand because strtoull accepts it and wraps the number round to a
  // huge one.
  if (end == text.c_str() || text[0] == '-' || errno == ERANGE) return std::nullopt;
  std::string unit(end);
  for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int shift = unit.empty() ? 0 : unit == "kib" ? 10 : unit == "mib" ? 20 : unit == "gib" ? 30 : -1;
  // The sign of shift is tested first, since shifting by -1 is undefined. "300MiB" gives 300 << 20
  // = 314572800; 17179869184 (2^34) with "GiB" is one past UINT64_MAX >> 30 and is refused.
  if (shift < 0 || number > (UINT64_MAX >> shift)) return std::nullopt;
  return number << shift;
}

// A value is a host folder followed by options in any order, such as "drive_c,cdrom,size=2GiB". A
// key that isn't a single letter or a missing folder adds no drive.
void ApplyDrive(Machine& m, const std::string& key, const std::string& value) {
  if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0]))) return;
  std::vector<std::string> parts;
  std::stringstream ss(value);
  for (std::string part; std::getline(ss, part, ',');) parts.push_back(Trim(part));
  if (parts.empty() || parts[0].empty()) return;
  Drive drive{static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(key[0]))), {}, DRIVE_FIXED, {}, {}};
  fs::path host(parts[0]);
  // A relative folder hangs below the machine root, so m.root must be set before this runs.
  drive.host = host.is_absolute() ? host : m.root / host;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].rfind("free=", 0) == 0)
      drive.free = std::strtoull(parts[i].c_str() + 5, nullptr, 10);
    else if (parts[i].rfind("size=", 0) == 0)
      drive.size = ParseCapacity(parts[i].substr(5));
    else
      drive.type = DriveType(parts[i]);
  }
  m.drives.push_back(drive);
}

// Names match with regard to case, and unknown ones are ignored here. The std::sto... calls throw
// on text that is no number or is out of range; ParseMachineIni catches that, and the field keeps
// its earlier value.
void Apply(Machine& m, const std::string& section, const std::string& key, const std::string& value) {
  if (section == "System") {
    // sscanf fills only the parts it finds, so "10.0" leaves build as it was.
    if (key == "Version") std::sscanf(value.c_str(), "%u.%u.%u", &m.major, &m.minor, &m.build);
    else if (key == "Architecture") m.x64 = value != "x86";
    else if (key == "UILanguage") m.uiLanguage = static_cast<LANGID>(std::stoul(value));
    else if (key == "AnsiCodePage") m.ansiCodePage = static_cast<UINT>(std::stoul(value));
    else if (key == "UserName") m.userName = FromUtf8(value);
    else if (key == "IsAdmin") m.isAdmin = value != "0";
  } else if (section == "Shell") {
    if (key == "Desktop") m.desktopShell = value != "0";
  } else if (section == "Drives") {
    ApplyDrive(m, key, value);
  } else if (section == "Clock") {
    if (key == "LocalTime") m.fixedLocalMs = ParseLocalTime(value);
    else if (key == "UtcOffset") m.utcOffsetMinutes = std::stoi(value);
    else if (key == "TickOffset") m.tickOffsetMs = std::stoll(value);
  }
}

}  // namespace

// The account of the effective user comes first, then USER from the environment, then a fixed
// name, so the result is usable without a password entry.
std::string HostUserName() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return "User";
}

// Host values go in first and the file's entries overwrite them. What depends on several entries
// is settled after the loop, so the order of lines in the file doesn't matter for it.
Machine ParseMachineIni(const std::string& text, const std::filesystem::path& root) {
  Machine m;
  m.root = root;
  m.userName = FromUtf8(HostUserName());
  m.utcOffsetMinutes = HostUtcOffsetMinutes();
  bool codePageSet = false, drivesSet = false;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      // A section that appears twice gets two entries; Setting searches both.
      m.sections.push_back({section, {}});
      continue;
    }
    auto eq = line.find('=');
    // Keys ahead of the first section header are dropped, which also keeps sections.back() below
    // valid.
    if (eq == std::string::npos || m.sections.empty()) continue;
    std::string key = Trim(line.substr(0, eq)), value = StripComment(line.substr(eq + 1));
    // The text is stored before it is interpreted, so Setting can return keys that Apply ignores
    // or fails to convert.
    m.sections.back().second.push_back({key, value});
    try {
      Apply(m, section, key, value);
    } catch (const std::exception&) {
      // A malformed number keeps the default.
    }
    // One key under Drives is enough to drop the default drives, even when ApplyDrive refuses it.
    drivesSet |= section == "Drives";
    codePageSet |= section == "System" && key == "AnsiCodePage";
  }
  if (!codePageSet) {
    // The low ten bits of the language decide: 2052 is 0x0804, its primary part is 4, and the code
    // page becomes 936.
    WORD primary = PRIMARYLANGID(m.uiLanguage);
    m.ansiCodePage = primary == 0x04 ? 936 : 1252;
  }
  if (!drivesSet) {
    // A machine.ini that leaves the drive table out keeps the default drives.
    ApplyDrive(m, "C", "drive_c,fixed");
    // With the host's root as a drive, WindowsPath finds a letter for absolute host paths that lie
    // outside C.
    ApplyDrive(m, "Z", "/,remote");
  }
  return m;
}

// The pointer leads into drives and is good only while that vector stays unchanged. If a letter
// was listed twice, the first entry is returned.
const Drive* Machine::FindDrive(wchar_t letter) const {
  wchar_t upper = static_cast<wchar_t>(std::towupper(letter));
  for (const auto& d : drives)
    if (d.letter == upper) return &d;
  return nullptr;
}

// The first match in file order wins. A key present with an empty value returns that empty text,
// not the fallback.
std::string Machine::Setting(const std::string& section, const std::string& key, const std::string& fallback) const {
  for (const auto& [name, entries] : sections) {
    if (name != section) continue;
    for (const auto& [k, v] : entries)
      if (k == key) return v;
  }
  return fallback;
}

}  // namespace winlayer
