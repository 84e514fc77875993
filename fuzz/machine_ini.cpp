// The layer's machine.ini reader over an arbitrary file. Drive letters come out as upper-case
// letters on absolute host folders, a letter finds its first drive, and the settings read,
// written back as a machine.ini, read again to the same machine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/machine.h"
#include "fuzz_check.h"

namespace {

using winlayer::Machine;

std::string Written(const Machine& m) {
  std::string text;
  for (const auto& [section, entries] : m.sections) {
    text += "[" + section + "]\n";
    for (const auto& [key, value] : entries) text += key + "=" + value + "\n";
  }
  return text;
}

bool SameDrives(const Machine& a, const Machine& b) {
  if (a.drives.size() != b.drives.size()) return false;
  for (size_t i = 0; i < a.drives.size(); ++i) {
    const auto &x = a.drives[i], &y = b.drives[i];
    if (x.letter != y.letter || x.host != y.host || x.type != y.type || x.free != y.free) return false;
  }
  return true;
}

bool SameMachine(const Machine& a, const Machine& b) {
  return a.sections == b.sections && SameDrives(a, b) && a.major == b.major && a.minor == b.minor &&
         a.build == b.build && a.x64 == b.x64 && a.uiLanguage == b.uiLanguage && a.ansiCodePage == b.ansiCodePage &&
         a.userName == b.userName && a.isAdmin == b.isAdmin && a.fixedLocalMs == b.fixedLocalMs &&
         a.utcOffsetMinutes == b.utcOffsetMinutes && a.tickOffsetMs == b.tickOffsetMs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path root = "/nonexistent/fuzz-machine";
  const Machine m = winlayer::ParseMachineIni(std::string(reinterpret_cast<const char*>(data), size), root);
  for (const auto& drive : m.drives) {
    FUZZ_CHECK(drive.letter >= L'A' && drive.letter <= L'Z');
    FUZZ_CHECK(drive.host.is_absolute());
    FUZZ_CHECK(m.FindDrive(drive.letter) == m.FindDrive(wchar_t(drive.letter - L'A' + L'a')));
  }
  for (size_t i = 0; i < m.drives.size(); ++i)
    FUZZ_CHECK(m.FindDrive(m.drives[i].letter) <= &m.drives[i]);
  FUZZ_CHECK(SameMachine(winlayer::ParseMachineIni(Written(m), root), m));
  return 0;
}
