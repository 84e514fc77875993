// RegisterWindowMessageW: one table for the whole machine, <root>/registered-messages,
// one "<number in hex> <name>" line per name, extended under the file's lock. Each process
// remembers what it has looked up.
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <vector>

#include "core/machine.h"
#include "core/unicode.h"
#include "sync/line_escape.h"
#include "sync/state_file.h"
#include "win32/errors.h"
#include "win32/messages.h"

namespace winlayer {
namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;

struct Registered {
  std::wstring name;
  UINT number;
};

struct Cache {
  std::mutex lock;
  std::filesystem::path root;  // the machine the entries belong to
  std::vector<Registered> entries;
};

Cache& TheCache() {
  // Allocated once and never destroyed, so it stays usable while other static objects are torn
  // down at exit.
  static auto* cache = new Cache;
  return *cache;
}

// Ignores case, so names differing only in case share a number. The pointer is valid only until
// the vector changes.
const Registered* FindName(const std::vector<Registered>& entries, std::wstring_view name) {
  for (const auto& entry : entries)
    if (EqualNoCase(entry.name, name)) return &entry;
  return nullptr;
}

std::vector<Registered> ParseTable(const std::string& text) {
  std::vector<Registered> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    // Only the first space separates, so names may contain spaces: "c001 My Message" gives 0xC001
    // and "My Message".
    UINT number = static_cast<UINT>(std::strtoul(line.substr(0, space).c_str(), nullptr, 16));
    entries.push_back({FromUtf8(UnescapeLine(line.substr(space + 1))), number});
  }
  return entries;
}

// The machine's number for `name`, registering it when new; 0 on failure.
UINT Register(std::wstring_view name) {
  // The lock has to span reading, searching and writing, or two processes could give one number to
  // different names.
  auto file = StateFile::Lock(CurrentMachine().root / "registered-messages");
  if (!file) return 0;
  std::string text = file->Read();
  auto entries = ParseTable(text);
  if (const auto* found = FindName(entries, name)) return found->number;
  UINT number = kFirstRegistered;
  // Takes one above the highest number and leaves gaps unfilled: c000 and c005 lead to c006, and
  // an empty table gives c000.
  for (const auto& entry : entries) number = std::max(number, entry.number + 1);
  // Once ffff is taken the next would be 10000, so new names fail while known ones are still
  // found.
  if (number > kLastRegistered) return 0;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04x ", number);
  // Without this, an unterminated last line would swallow the new entry into its name.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += prefix + EscapeLine(ToUtf8(name)) + '\n';
  return file->Write(text) ? number : 0;
}

}  // namespace
}  // namespace winlayer

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString) {
  using namespace winlayer;
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& cache = TheCache();
  std::lock_guard guard(cache.lock);
  // Numbers belong to one machine's table, so a changed root makes the remembered ones
  // meaningless.
  if (cache.root != CurrentMachine().root) {
    cache.entries.clear();
    cache.root = CurrentMachine().root;
  }
  if (const auto* found = FindName(cache.entries, lpString)) return found->number;
  UINT number = Register(lpString);
  if (number == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // Only successes are remembered, so a failed name is tried again on the next call.
  cache.entries.push_back({lpString, number});
  return number;
}
