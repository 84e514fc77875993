/*
 * Reads process facts from /proc and uses them to tell whether a recorded process is still the
 * same one and still running. The stat parser is the base: the liveness checks compare its start
 * time and state, and the executable name falls back to its command field. A process that has gone
 * reads as empty text, which the parser turns into nullopt.
 */
#include "processes/host_process.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace winlayer {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string BaseName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::optional<HostProcess> ReadHostProcess(pid_t pid) {
  std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  auto open = stat.find('(');
  // The command may itself hold blanks and parentheses, as in "(a) b)", so its end is the last ')'
  // in the line. Splitting the whole line at blanks would shift the later fields.
  auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  HostProcess process;
  process.pid = pid;
  process.command = stat.substr(open + 1, close - open - 1);
  // Fields after the command, numbered as in proc(5): 3 state, 4 ppid, 20 threads, 22 start.
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int number = 3; fields >> field && number <= 22; ++number) {
    if (number == 3) process.state = field.empty() ? '?' : field[0];
    if (number == 4) process.parent = static_cast<pid_t>(std::strtol(field.c_str(), nullptr, 10));
    if (number == 20) process.threads = static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
    if (number == 22) process.startTicks = std::strtoull(field.c_str(), nullptr, 10);
  }
  return process;
}

// The start time must match as well as the pid; a zombie still has its stat entry, so the state is
// checked too.
bool HostProcessAlive(pid_t pid, uint64_t startTicks) {
  auto process = ReadHostProcess(pid);
  return process && process->startTicks == startTicks && process->state != 'Z' && process->state != 'X';
}

uint64_t SelfStartTicks() {
  // Our own start time cannot change, so it is read once and kept.
  static const uint64_t ticks = [] {
    auto self = ReadHostProcess(getpid());
    return self ? self->startTicks : 0;
  }();
  return ticks;
}

ProcessKey SelfProcessKey() { return ProcessKey{getpid(), SelfStartTicks()}; }

bool ProcessKeyAlive(const ProcessKey& process) {
  if (process == SelfProcessKey()) return true;
  return HostProcessAlive(process.pid, process.start);
}

std::string HostExecutableName(pid_t pid) {
  std::string base = "/proc/" + std::to_string(pid);
  char target[4096];
  // readlink adds no terminating NUL, so the name is built from the returned length.
  ssize_t length = readlink((base + "/exe").c_str(), target, sizeof target - 1);
  if (length > 0) {
    std::string_view path(target, static_cast<size_t>(length));
    // The kernel adds this suffix to the link once the executable file has been removed or
    // replaced; it is not part of the name.
    constexpr std::string_view deleted = " (deleted)";
    if (path.size() > deleted.size() && path.substr(path.size() - deleted.size()) == deleted)
      path.remove_suffix(deleted.size());
    return BaseName(path);
  }
  std::string commandLine = ReadWhole(base + "/cmdline");
  // Arguments in cmdline are separated by NULs, so c_str() ends the text after the first one.
  if (!commandLine.empty()) return BaseName(commandLine.c_str());
  auto process = ReadHostProcess(pid);
  return process ? process->command : std::string();
}

}  // namespace winlayer
