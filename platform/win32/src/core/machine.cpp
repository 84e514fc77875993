#include "core/machine.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cwctype>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/hooks.h"
#include "core/unicode.h"
#include "win32/files.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

std::string Trim(std::string s) {
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Drops an inline "; comment" (a semicolon after white space).
std::string StripComment(const std::string& value) {
  for (size_t i = 1; i < value.size(); ++i)
    if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return Trim(value.substr(0, i));
  return Trim(value);
}

std::string HostUser() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER")) return user;
  return "User";
}

int HostUtcOffsetMinutes() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

fs::path RootFolder() {
  if (const char* root = std::getenv("WINLAYER_ROOT"); root && *root) return fs::absolute(root);
  return DefaultMachineRoot();
}

std::string DefaultIni() {
  const char* lang = std::getenv("LANG");
  bool chinese = lang && std::string(lang).rfind("zh", 0) == 0;
  std::ostringstream ini;
  ini << "; The emulated Windows machine. Edit and rerun; see the README for every key.\n"
      << "[System]\n"
      << "Version=10.0.19045\n"
      << "Architecture=x64\n"
      << "UILanguage=" << (chinese ? 2052 : 1033) << "\n"
      << "AnsiCodePage=" << (chinese ? 936 : 1252) << "\n"
      << "UserName=" << HostUser() << "\n"
      << "IsAdmin=1\n"
      << "[Drives]\n"
      << "C=drive_c,fixed\n"
      << "Z=/,remote\n"
      << "[Clock]\n"
      << "; LocalTime=2024-01-05 09:07:00\n"
      << "; UtcOffset=480\n"
      << "; TickOffset=0\n";
  return ini.str();
}

// Writes a fresh machine.ini atomically (two processes may create the root at once).
void CreateDefaults(const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root, ec);
  fs::path ini = root / "machine.ini";
  if (fs::exists(ini)) return;
  fs::path temp = root / ("machine.ini." + std::to_string(getpid()));
  {
    std::ofstream out(temp);
    out << DefaultIni();
  }
  fs::rename(temp, ini, ec);
}

std::optional<int64_t> ParseLocalTime(const std::string& text) {
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
  if (n < 3) n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
  if (n < 3) return std::nullopt;
  using namespace std::chrono;
  auto days = sys_days(year(y) / month(mo) / day(d)).time_since_epoch();
  return duration_cast<milliseconds>(days).count() + ((h * 60 + mi) * 60 + s) * 1000LL + ms;
}

UINT DriveType(const std::string& name) {
  if (name == "removable") return DRIVE_REMOVABLE;
  if (name == "remote") return DRIVE_REMOTE;
  if (name == "cdrom") return DRIVE_CDROM;
  if (name == "ramdisk") return DRIVE_RAMDISK;
  return DRIVE_FIXED;
}

void ApplyDrive(Machine& m, const std::string& key, const std::string& value) {
  if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0]))) return;
  std::vector<std::string> parts;
  std::stringstream ss(value);
  for (std::string part; std::getline(ss, part, ',');) parts.push_back(Trim(part));
  if (parts.empty() || parts[0].empty()) return;
  Drive drive{static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(key[0]))), {}, DRIVE_FIXED, {}};
  fs::path host(parts[0]);
  drive.host = host.is_absolute() ? host : m.root / host;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].rfind("free=", 0) == 0)
      drive.free = std::strtoull(parts[i].c_str() + 5, nullptr, 10);
    else
      drive.type = DriveType(parts[i]);
  }
  m.drives.push_back(drive);
}

// Creates the folders of the fixed and removable drives.
void PrepareDrives(Machine& m) {
  std::error_code ec;
  for (const Drive& drive : m.drives) {
    if (drive.type != DRIVE_FIXED && drive.type != DRIVE_REMOVABLE) continue;
    fs::create_directories(drive.host, ec);
    // A system drive without the Windows folders (new, or made empty by hand) gets them.
    if (drive.letter == L'C' && !fs::exists(drive.host / "Windows", ec)) m.newSystemDrive = true;
  }
}

void Apply(Machine& m, const std::string& section, const std::string& key, const std::string& value) {
  if (section == "System") {
    if (key == "Version") std::sscanf(value.c_str(), "%u.%u.%u", &m.major, &m.minor, &m.build);
    else if (key == "Architecture") m.x64 = value != "x86";
    else if (key == "UILanguage") m.uiLanguage = static_cast<LANGID>(std::stoul(value));
    else if (key == "AnsiCodePage") m.ansiCodePage = static_cast<UINT>(std::stoul(value));
    else if (key == "UserName") m.userName = FromUtf8(value);
    else if (key == "IsAdmin") m.isAdmin = value != "0";
  } else if (section == "Drives") {
    ApplyDrive(m, key, value);
  } else if (section == "Clock") {
    if (key == "LocalTime") m.fixedLocalMs = ParseLocalTime(value);
    else if (key == "UtcOffset") m.utcOffsetMinutes = std::stoi(value);
    else if (key == "TickOffset") m.tickOffsetMs = std::stoll(value);
  }
}

Machine Load() {
  const fs::path root = RootFolder();
  CreateDefaults(root);
  std::ifstream in(root / "machine.ini");
  std::stringstream text;
  text << in.rdbuf();
  Machine m = ParseMachineIni(text.str(), root);
  PrepareDrives(m);
  if (m.newSystemDrive) CreateSystemDriveSkeleton(m);
  return m;
}

std::mutex g_lock;
Machine* g_machine = nullptr;
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

Machine ParseMachineIni(const std::string& text, const std::filesystem::path& root) {
  Machine m;
  m.root = root;
  m.userName = FromUtf8(HostUser());
  m.utcOffsetMinutes = HostUtcOffsetMinutes();
  bool codePageSet = false, drivesSet = false;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      m.sections.push_back({section, {}});
      continue;
    }
    auto eq = line.find('=');
    if (eq == std::string::npos || m.sections.empty()) continue;
    std::string key = Trim(line.substr(0, eq)), value = StripComment(line.substr(eq + 1));
    m.sections.back().second.push_back({key, value});
    try {
      Apply(m, section, key, value);
    } catch (const std::exception&) {
      // A malformed number keeps the default.
    }
    drivesSet |= section == "Drives";
    codePageSet |= section == "System" && key == "AnsiCodePage";
  }
  if (!codePageSet) {
    WORD primary = PRIMARYLANGID(m.uiLanguage);
    m.ansiCodePage = primary == 0x04 ? 936 : 1252;
  }
  if (!drivesSet) {
    // A machine.ini that leaves the drive table out keeps the default drives.
    ApplyDrive(m, "C", "drive_c,fixed");
    ApplyDrive(m, "Z", "/,remote");
  }
  return m;
}

std::filesystem::path DefaultMachineRoot() {
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local/share/winlayer";
}

const Drive* Machine::FindDrive(wchar_t letter) const {
  wchar_t upper = static_cast<wchar_t>(std::towupper(letter));
  for (const auto& d : drives)
    if (d.letter == upper) return &d;
  return nullptr;
}

std::string Machine::Setting(const std::string& section, const std::string& key, const std::string& fallback) const {
  for (const auto& [name, entries] : sections) {
    if (name != section) continue;
    for (const auto& [k, v] : entries)
      if (k == key) return v;
  }
  return fallback;
}

const Machine& CurrentMachine() {
  std::lock_guard guard(g_lock);
  if (!g_machine) g_machine = new Machine(Load());
  return *g_machine;
}

void ReloadMachine() {
  std::lock_guard guard(g_lock);
  delete g_machine;  // callers must not hold references across a reload
  g_machine = new Machine(Load());
}

int64_t NowUtcMilliseconds() {
  using namespace std::chrono;
  const Machine& m = CurrentMachine();
  if (m.fixedLocalMs) {
    auto elapsed = duration_cast<milliseconds>(steady_clock::now() - g_processStart).count();
    return *m.fixedLocalMs - m.utcOffsetMinutes * 60000LL + elapsed;
  }
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t NowLocalMilliseconds() { return NowUtcMilliseconds() + CurrentMachine().utcOffsetMinutes * 60000LL; }

uint64_t TickCount64() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
  return ms + static_cast<uint64_t>(CurrentMachine().tickOffsetMs);
}

}  // namespace winlayer
