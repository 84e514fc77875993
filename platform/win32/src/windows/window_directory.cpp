/*
 * Stores each published window as a small text file that any process can read. PublishWindow
 * formats an entry and swaps it into place; LookupWindow and ListWindows parse the files back and
 * delete those whose process has ended. The handle is kept only in the file name, so EntryPath and
 * ListWindows must agree on its form. File errors are swallowed, and a missing or unreadable entry
 * simply counts as no window.
 */
#include "windows/window_directory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/machine.h"
#include "core/unicode.h"
#include "sync/line_escape.h"
#include "sync/state_file.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

constexpr uintptr_t kFirstHandle = 0x10010;

fs::path Folder() { return CurrentMachine().root / "windows"; }

fs::path EntryPath(HWND hwnd) {
  char name[32];
  // Handle 0x10010 becomes 00010010.window, and ListWindows reads the stem back as hexadecimal.
  std::snprintf(name, sizeof name, "%08lx.window", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)));
  return Folder() / name;
}

// Parse works line by line, so the free text of class and title goes through EscapeLine to stay on
// its own line. A key renamed here must be renamed in Parse as well.
std::string Format(const WindowEntry& entry) {
  std::ostringstream out;
  out << "pid " << entry.process.pid << "\nstart " << entry.process.start << "\nthread " << entry.threadId
      << "\nvisible " << (entry.visible ? 1 : 0) << "\ntopmost " << (entry.topmost ? 1 : 0) << "\nclass " << EscapeLine(ToUtf8(entry.className)) << "\ntitle "
      << EscapeLine(ToUtf8(entry.title)) << '\n';
  return out.str();
}

std::optional<WindowEntry> Parse(HWND hwnd, const std::string& text) {
  WindowEntry entry;
  entry.hwnd = hwnd;
  std::istringstream lines(text);
  std::string line;
  bool havePid = false;
  while (std::getline(lines, line)) {
    // Only the first space splits the line, so "title My notes" gives the key "title" and the
    // value "My notes". Unknown keys are skipped.
    auto space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "pid") {
      entry.process.pid = static_cast<pid_t>(std::strtol(value.c_str(), nullptr, 10));
      havePid = true;
    } else if (key == "start") {
      entry.process.start = std::strtoull(value.c_str(), nullptr, 10);
    } else if (key == "thread") {
      entry.threadId = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "visible") {
      entry.visible = value == "1";
    } else if (key == "topmost") {
      entry.topmost = value == "1";
    } else if (key == "class") {
      entry.className = FromUtf8(UnescapeLine(value));
    } else if (key == "title") {
      entry.title = FromUtf8(UnescapeLine(value));
    }
  }
  // Without a pid nobody can tell whether the owner is alive, so an empty or foreign file is
  // rejected.
  if (!havePid) return std::nullopt;
  return entry;
}

std::optional<WindowEntry> ReadEntry(const fs::path& path, HWND hwnd) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  auto entry = Parse(hwnd, text.str());
  // The key holds the start value beside the pid, so a new process that got the same pid is not
  // taken for the owner.
  if (entry && !ProcessKeyAlive(entry->process)) {
    std::error_code ec;
    fs::remove(path, ec);
    return std::nullopt;
  }
  return entry;
}

}  // namespace

HWND AllocateWindowHandle() {
  // The lock spans reading and writing back, so two processes cannot draw the same number.
  auto file = StateFile::Lock(Folder() / "next-handle");
  uintptr_t next = kFirstHandle;
  if (file) {
    std::string text = file->Read();
    if (!text.empty()) next = std::strtoull(text.c_str(), nullptr, 16);
    // Unreadable text parses as 0 and restarts the count, as does a value past the upper limit.
    // Normally a stored 10012 yields handle 0x10012 and leaves 10014 for the next window.
    if (next < kFirstHandle || next > 0x7FFFFFF0) next = kFirstHandle;
    char value[32];
    std::snprintf(value, sizeof value, "%lx\n", static_cast<unsigned long>(next + 2));
    file->Write(value);
  } else {
    // Without the counter the handle is still unique within this process.
    static std::atomic<uintptr_t> local{0x40000000};
    next = local.fetch_add(2);
  }
  return reinterpret_cast<HWND>(next);
}

void PublishWindow(const WindowEntry& entry) {
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  fs::path path = EntryPath(entry.hwnd);
  fs::path temporary = path;
  // The pid keeps processes from sharing a temporary file, and the changed extension makes
  // ListWindows pass over it.
  temporary += ".tmp" + std::to_string(getpid());
  {
    // The inner scope closes the stream, so all the text is written out before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Format(entry);
  }
  fs::rename(temporary, path, ec);  // readers see the old or the new entry, never half
}

void WithdrawWindow(HWND hwnd) {
  std::error_code ec;
  fs::remove(EntryPath(hwnd), ec);
}

std::optional<WindowEntry> LookupWindow(HWND hwnd) {
  if (!hwnd) return std::nullopt;
  return ReadEntry(EntryPath(hwnd), hwnd);
}

std::vector<WindowEntry> ListWindows() {
  std::vector<WindowEntry> result;
  std::error_code ec;
  // If the folder does not exist yet, the error code is set and the loop runs zero times.
  for (const auto& item : fs::directory_iterator(Folder(), ec)) {
    const fs::path& path = item.path();
    if (path.extension() != ".window") continue;
    uintptr_t value = std::strtoull(path.stem().c_str(), nullptr, 16);
    if (auto entry = ReadEntry(path, reinterpret_cast<HWND>(value))) result.push_back(std::move(*entry));
  }
  // The counter rises, so a higher handle means a later window until the count restarts.
  std::sort(result.begin(), result.end(), [](const WindowEntry& a, const WindowEntry& b) {
    return reinterpret_cast<uintptr_t>(a.hwnd) > reinterpret_cast<uintptr_t>(b.hwnd);
  });
  return result;
}

}  // namespace winlayer
