// The environment a host process was started with (/proc/<pid>/environ), from which the
// layer learns what the process belongs to: its machine root and its logon session.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace winlayer {

struct HostEnvironment {
  bool readable = false;  // false when the process is gone or its environment is not ours to read
  std::string text;       // NUL-separated NAME=value entries

  std::optional<std::string> Get(const std::string& name) const;
};

HostEnvironment ReadHostEnvironment(pid_t pid);

// The machine root a process works in: its WINLAYER_ROOT (relative to its own current folder),
// or the default root when it has none.
std::filesystem::path MachineRootOfProcess(pid_t pid, const HostEnvironment& environment);

}  // namespace winlayer
