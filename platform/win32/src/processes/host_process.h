// Facts about host processes read from /proc. A process is named by its pid and its start
// time (clock ticks after boot), so a pid reused by a later process is not mistaken for
// the one recorded.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace winlayer {

struct HostProcess {
  pid_t pid = 0;
  pid_t parent = 0;
  char state = '?';  // R, S, D, Z ...
  int threads = 0;
  uint64_t startTicks = 0;
  std::string command;  // the kernel's short name (comm)
};

// One process for its whole life: pid and start time.
struct ProcessKey {
  pid_t pid = 0;
  uint64_t start = 0;
  bool operator==(const ProcessKey&) const = default;
};

ProcessKey SelfProcessKey();
bool ProcessKeyAlive(const ProcessKey& process);

std::optional<HostProcess> ReadHostProcess(pid_t pid);
// True while the process runs (a zombie has ended).
bool HostProcessAlive(pid_t pid, uint64_t startTicks);
uint64_t SelfStartTicks();

// The executable's file name as the process knows it: the base name of /proc/<pid>/exe,
// or of the first command-line argument when that link cannot be read; the kernel's
// short name as a last resort.
std::string HostExecutableName(pid_t pid);

}  // namespace winlayer
