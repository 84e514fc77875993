// The emulated machine: its root folder, machine.ini settings, drive table and clock.
// Loaded once per process from $WINLAYER_ROOT (default ~/.local/share/winlayer);
// a missing root or machine.ini is created with defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace winlayer {

struct Drive {
  wchar_t letter;               // upper case
  std::filesystem::path host;   // absolute host folder
  UINT type;                    // DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_REMOTE ...
  std::optional<uint64_t> free; // free-space override in bytes
  std::optional<uint64_t> size; // capacity in bytes: files on the drive cannot grow beyond it
};

struct Machine {
  std::filesystem::path root;
  DWORD major = 10, minor = 0, build = 19045;
  bool x64 = true;
  LANGID uiLanguage = 1033;
  UINT ansiCodePage = 1252;
  std::wstring userName;
  bool isAdmin = true;
  bool desktopShell = true;  // [Shell] Desktop: a desktop shell runs for the signed-in user
  std::vector<Drive> drives;  // in table order
  // Clock: local time at process start (if fixed), minutes local time is ahead of UTC,
  // and the offset added to the tick count.
  std::optional<int64_t> fixedLocalMs;  // milliseconds since 1970 in local time
  int utcOffsetMinutes = 0;
  int64_t tickOffsetMs = 0;

  // Drive C: lacks the folders of a Windows installation; the load creates them.
  bool newSystemDrive = false;

  const Drive* FindDrive(wchar_t letter) const;
  // Any other setting of machine.ini, for the layer's optional switches.
  std::string Setting(const std::string& section, const std::string& key, const std::string& fallback = {}) const;

  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
};

// The machine described by the text of a machine.ini at `root`, read without touching the
// disk (loading the machine then creates the drive folders).
Machine ParseMachineIni(const std::string& text, const std::filesystem::path& root);

// The name of the host's user, the machine's default user name.
std::string HostUserName();

// The root used when $WINLAYER_ROOT is not set.
std::filesystem::path DefaultMachineRoot();

// The machine of this process. Thread-safe; loaded on first use.
const Machine& CurrentMachine();
// Reads $WINLAYER_ROOT again (tests that switch machines within one process).
void ReloadMachine();

// Clock.
int64_t NowUtcMilliseconds();        // since 1970-01-01 UTC
int64_t NowLocalMilliseconds();      // the same instant in local time
uint64_t TickCount64();              // milliseconds since boot, plus the configured offset

}  // namespace winlayer
