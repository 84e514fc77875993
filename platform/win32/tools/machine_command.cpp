// winlayer machine: the settings in force and the drives with their host folders and space.
#include <cstdio>
#include <string>

#include "command_registry.h"
#include "core/machine.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace {

const char* TypeName(UINT type) {
  switch (type) {
    case DRIVE_FIXED: return "fixed";
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_REMOTE: return "remote";
    case DRIVE_CDROM: return "cdrom";
    case DRIVE_RAMDISK: return "ramdisk";
    default: return "unknown";
  }
}

// The shift divides by 1048576 and drops the remainder, so 1572864 bytes print as "1 MiB".
std::string Megabytes(ULONGLONG bytes) { return std::to_string(bytes >> 20) + " MiB"; }

int Run(const winlayer::tool::Arguments&) {
  // Prints the settings first, then a line for each configured drive. Arguments are ignored, and a
  // drive whose space cannot be read does not change the exit code of 0.
  const auto& m = winlayer::CurrentMachine();
  std::printf("Machine root   %s\n", m.root.c_str());
  std::printf("Version        %u.%u.%u\n", m.major, m.minor, m.build);
  std::printf("Architecture   %s\n", m.x64 ? "x64" : "x86");
  std::printf("UILanguage     %u\n", m.uiLanguage);
  std::printf("AnsiCodePage   %u\n", m.ansiCodePage);
  std::printf("UserName       %s\n", winlayer::ToUtf8(m.userName).c_str());
  std::printf("IsAdmin        %d\n", m.isAdmin ? 1 : 0);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // The offset is printed with its sign, in minutes: an offset of 60 reads "UTC+60 min". The
  // "(fixed start)" mark shows that the machine has a configured local time.
  std::printf("Local time     %04u-%02u-%02u %02u:%02u:%02u%s (UTC%+d min)\n", now.wYear, now.wMonth, now.wDay, now.wHour,
              now.wMinute, now.wSecond, m.fixedLocalMs ? " (fixed start)" : "", m.utcOffsetMinutes);
  std::printf("Tick count     %llu\n", static_cast<unsigned long long>(GetTickCount64()));
  std::printf("\nDrives\n");
  for (const auto& drive : m.drives) {
    // GetDiskFreeSpaceExW takes the root folder with its trailing backslash, so letter C becomes
    // "C:\" with a terminating zero.
    wchar_t root[] = {drive.letter, L':', L'\\', 0};
    ULARGE_INTEGER free{}, total{};
    // Marks figures that are influenced by a drive setting. With both size and free set, the size
    // mark is the one shown.
    const char* figure = drive.size ? " (size=)" : drive.free ? " (free= override)" : "";
    // The call fills free and total before the text is built from them; if it fails, the line says
    // "not available" instead of showing zeros.
    std::string space = GetDiskFreeSpaceExW(root, nullptr, &total, &free)
                            ? Megabytes(free.QuadPart) + " free of " + Megabytes(total.QuadPart) + figure
                            : "not available";
    std::printf("  %lc:  %-10s %s  %s\n", static_cast<wint_t>(drive.letter), TypeName(drive.type), drive.host.c_str(),
                space.c_str());
  }
  return 0;
}

const winlayer::tool::Registration kMachine{"machine", "machine               the settings in force and the drives", &Run};

}  // namespace
