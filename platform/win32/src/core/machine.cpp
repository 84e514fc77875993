/*
 * Loads the emulated machine on first use and derives the clocks from its settings. Loading picks
 * the root folder, writes a default machine.ini if there is none, parses it, creates the drive
 * folders and, for a bare drive C, the Windows folders. The result is one heap object behind a
 * mutex, shared by reference until ReloadMachine replaces it.
 */
#include "core/machine.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

fs::path RootFolder() {
  // An empty variable counts as unset. A relative path is made absolute, so a later change of
  // working directory does not move the root.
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
      << "UserName=" << HostUserName() << "\n"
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
  // The process id keeps two creators from writing the same temporary file, and staying in the
  // root folder lets the rename replace the target in one step.
  fs::path temp = root / ("machine.ini." + std::to_string(getpid()));
  {
    // The inner scope closes the stream, so the text is flushed before the file gets its final
    // name.
    std::ofstream out(temp);
    out << DefaultIni();
  }
  fs::rename(temp, ini, ec);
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

Machine Load() {
  const fs::path root = RootFolder();
  CreateDefaults(root);
  std::ifstream in(root / "machine.ini");
  std::stringstream text;
  text << in.rdbuf();
  Machine m = ParseMachineIni(text.str(), root);
  PrepareDrives(m);
  // This runs after PrepareDrives, which sets the flag, and while g_lock is held. The skeleton
  // code must use the machine passed to it, since calling CurrentMachine here would deadlock.
  if (m.newSystemDrive) CreateSystemDriveSkeleton(m);
  return m;
}

std::mutex g_lock;
Machine* g_machine = nullptr;
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

std::filesystem::path DefaultMachineRoot() {
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local/share/winlayer";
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
    // The configured local time is turned into UTC and then advances with the steady clock, so
    // host clock changes do not affect it. With 09:07 local and an offset of 480 minutes, the
    // clock starts at 01:07 UTC.
    return *m.fixedLocalMs - m.utcOffsetMinutes * 60000LL + elapsed;
  }
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t NowLocalMilliseconds() { return NowUtcMilliseconds() + CurrentMachine().utcOffsetMinutes * 60000LL; }

uint64_t TickCount64() {
  timespec ts{};
  // The boot-time clock also counts time spent suspended.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
  // A negative offset works through unsigned wraparound: 5000 ms with an offset of -2000 gives
  // 3000.
  return ms + static_cast<uint64_t>(CurrentMachine().tickOffsetMs);
}

}  // namespace winlayer
