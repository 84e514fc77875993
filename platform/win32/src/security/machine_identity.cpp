#include "security/machine_identity.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include "core/machine.h"
#include "core/unicode.h"
#include "win32/security.h"
#include "win32/system.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

constexpr DWORD kFirstUserRid = 1001;

std::optional<Bytes> ReadSidFile(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  auto sid = SidFromString(FromUtf8(text));
  if (!sid || (*sid)[1] != 4) return std::nullopt;
  return sid;
}

// Writes a new random domain SID unless another process got there first; returns the one kept.
Bytes CreateSidFile(const fs::path& file) {
  std::random_device random;
  Bytes sid = MakeSid(5, {SECURITY_NT_NON_UNIQUE, random(), random(), random()});
  // Appended piece by piece: GCC 12 at -O3 misreads "." + std::string as an overlapping copy.
  fs::path temp = file;
  temp += ".";
  temp += std::to_string(getpid());
  std::ofstream(temp) << ToUtf8(SidToString(sid.data())) << "\n";
  if (link(temp.c_str(), file.c_str()) != 0) {
    if (auto existing = ReadSidFile(file)) sid = *existing;
  }
  std::error_code ec;
  fs::remove(temp, ec);
  return sid;
}

}  // namespace

std::wstring MachineName() {
  WCHAR name[64];
  DWORD size = 64;
  if (!GetComputerNameW(name, &size)) return L"WINLAYER";
  return std::wstring(name, size);
}

Bytes MachineDomainSid() {
  static std::mutex lock;
  static std::map<fs::path, Bytes> known;  // by machine root: tests switch machines
  fs::path file = CurrentMachine().root / "machine-sid";
  std::lock_guard guard(lock);
  if (auto it = known.find(file); it != known.end()) return it->second;
  auto sid = ReadSidFile(file);
  return known[file] = sid ? *sid : CreateSidFile(file);
}

Bytes MachineUserSid() {
  Bytes domain = MachineDomainSid();
  std::vector<DWORD> subs = SubAuthorities(domain.data());
  subs.push_back(kFirstUserRid);
  return MakeSid(5, subs);
}

}  // namespace winlayer
