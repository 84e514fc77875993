// The layer's machine.ini reader over an arbitrary file, read without touching the disk.
// Drives come out as upper-case letters on absolute host folders and a letter in either case
// finds the first drive of that letter; every setting read has no blanks around its key and
// value and no comment left in the value, and is the one the machine's look-up returns for
// its section and key unless an earlier line set that key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/machine.h"
#include "fuzz_check.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool Trimmed(const std::string& text) { return text.empty() || (!Blank(text.front()) && !Blank(text.back())); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const winlayer::Machine m =
      winlayer::ParseMachineIni(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent/fuzz-machine");
  for (size_t i = 0; i < m.drives.size(); ++i) {
    const auto& drive = m.drives[i];
    FUZZ_CHECK(drive.letter >= L'A' && drive.letter <= L'Z');
    FUZZ_CHECK(drive.host.is_absolute());
    const auto* found = m.FindDrive(drive.letter);
    FUZZ_CHECK(found == m.FindDrive(wchar_t(drive.letter - L'A' + L'a')));
    FUZZ_CHECK(found && found->letter == drive.letter && found <= &drive);
  }
  for (size_t s = 0; s < m.sections.size(); ++s) {
    const auto& [section, entries] = m.sections[s];
    for (size_t e = 0; e < entries.size(); ++e) {
      const auto& [key, value] = entries[e];
      FUZZ_CHECK(Trimmed(key) && Trimmed(value));
      FUZZ_CHECK(value.find(" ;") == std::string::npos && value.find("\t;") == std::string::npos);
      bool earlier = false;
      for (size_t t = 0; t <= s && !earlier; ++t) {
        if (m.sections[t].first != section) continue;
        const auto& other = m.sections[t].second;
        for (size_t f = 0; f < (t == s ? e : other.size()) && !earlier; ++f) earlier = other[f].first == key;
      }
      if (!earlier) FUZZ_CHECK(m.Setting(section, key, "\x01") == value);
    }
  }
  return 0;
}
