/*
 * Takes a snapshot of another process's start environment and looks names up in its raw
 * NUL-separated text. The machine root is then derived from that snapshot, so the caller reads the
 * environment once and can use it for several lookups.
 */
#include "processes/host_environment.h"

#include <fstream>
#include <iterator>

#include "core/machine.h"

namespace winlayer {

std::optional<std::string> HostEnvironment::Get(const std::string& name) const {
  std::string prefix = name + "=";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    // The '=' in the prefix keeps a search for PATH from matching PATHEXT=..., and comparing at
    // the entry's start keeps it from matching inside a value.
    if (text.compare(start, prefix.size(), prefix) == 0) return text.substr(start + prefix.size(), end - start - prefix.size());
    start = end + 1;
  }
  return std::nullopt;
}

HostEnvironment ReadHostEnvironment(pid_t pid) {
  HostEnvironment environment;
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  if (!in) return environment;
  environment.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  environment.readable = true;
  return environment;
}

std::filesystem::path MachineRootOfProcess(pid_t pid, const HostEnvironment& environment) {
  auto root = environment.Get("WINLAYER_ROOT");
  if (!root || root->empty()) return DefaultMachineRoot();
  std::filesystem::path path(*root);
  if (path.is_relative()) {
    std::error_code ec;
    // A relative root counts from that process's folder, not ours: cwd /srv and root data give
    // /srv/data.
    path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec) / path;
  }
  return path;
}

}  // namespace winlayer
