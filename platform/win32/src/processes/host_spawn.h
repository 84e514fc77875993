// Starting a host executable as a child process: fork, then in the child only calls that
// are safe after fork in a threaded program (chdir, read, execve). A child started held
// waits on a pipe until Release; closing the pipe without releasing ends it with code 1.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace winlayer {

struct SpawnRequest {
  std::filesystem::path program;
  std::vector<std::string> arguments;           // argv, UTF-8
  std::optional<std::vector<std::string>> environment;  // NAME=value; nullopt: inherited
  std::optional<std::filesystem::path> folder;  // nullopt: inherited
  bool held = false;
};

struct SpawnResult {
  pid_t pid = -1;
  int gate = -1;  // write end of the start gate of a held child (owned by the caller)
  DWORD error = 0;
};

SpawnResult SpawnHostProgram(const SpawnRequest& request);
// Lets a held child run.
void ReleaseHeldChild(int gate);

}  // namespace winlayer
