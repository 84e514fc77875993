/*
 * Turns a Windows-style start request into a running host process. StartProgram finds the image,
 * makes it executable, builds a SpawnRequest from the command line, environment block and folder,
 * spawns it and records the child. A step that fails sets the caller's error and ends the start,
 * so no process exists unless everything before the spawn succeeded. An environment block given by
 * the caller first gets the layer's own variables that it lacks.
 */
#include "processes/start_program.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "core/machine.h"
#include "core/unicode.h"
#include "processes/command_line_split.h"
#include "processes/host_spawn.h"
#include "processes/program_search.h"
#include "processes/runnable_image.h"
#include "processes/user_token.h"
#include "win32/errors.h"
#include "win32/processes.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

bool HasVariable(const std::vector<std::string>& environment, const std::string& name) {
  // The "=" is part of the compared prefix, so "WINLAYER_ROOT=/m" matches WINLAYER_ROOT but
  // "WINLAYER_ROOT_X=/m" does not. The comparison respects case.
  for (const auto& entry : environment)
    if (entry.rfind(name + "=", 0) == 0) return true;
  return false;
}

// The machine and the logon session are not the program's to choose: an environment block
// that lacks them gets this process's.
void KeepMachineAndSession(std::vector<std::string>& environment) {
  if (!HasVariable(environment, "WINLAYER_ROOT"))
    environment.push_back("WINLAYER_ROOT=" + CurrentMachine().root.string());
  const char* session = std::getenv("WINLAYER_SESSION_ID");
  if (session && !HasVariable(environment, "WINLAYER_SESSION_ID"))
    environment.push_back(std::string("WINLAYER_SESSION_ID=") + session);
  // Nor are its rights: a limited process starts only limited ones.
  if (HasLimitedToken() && !HasVariable(environment, kLimitedTokenVariable))
    environment.push_back(std::string(kLimitedTokenVariable) + "=1");
}

// The block is a run of zero-terminated strings ended by an empty one: "A=1\0B=2\0\0" gives two
// entries. `wide` must match the block's real character type, because it decides how the memory is
// walked.
std::vector<std::string> ReadEnvironmentBlock(const void* block, bool wide) {
  std::vector<std::string> environment;
  if (wide) {
    for (auto* entry = static_cast<const wchar_t*>(block); *entry; entry += std::wcslen(entry) + 1)
      environment.push_back(ToUtf8(entry));
  } else {
    for (auto* entry = static_cast<const char*>(block); *entry; entry += std::strlen(entry) + 1)
      environment.push_back(entry);
  }
  KeepMachineAndSession(environment);
  return environment;
}

}  // namespace

std::optional<StartedProgram> StartProgram(LPCWSTR applicationName, LPCWSTR commandLine, LPCWSTR folder,
                                           const void* environment, DWORD flags, DWORD* error) {
  auto program = FindProgram(applicationName, commandLine, error);
  if (!program) return std::nullopt;
  if (DWORD refused = MakeImageRunnable(program->hostPath); refused != ERROR_SUCCESS) {
    *error = refused;
    return std::nullopt;
  }
  SpawnRequest request;
  request.program = program->hostPath;
  // Without a command line the quoted program path stands in for it, so the program still receives
  // its own name as first argument.
  std::wstring line = commandLine && *commandLine ? std::wstring(commandLine) : L"\"" + program->windowsPath + L"\"";
  for (const auto& argument : SplitWindowsCommandLine(line)) request.arguments.push_back(ToUtf8(argument));
  // A null block skips this step, so the layer's variables are added only to blocks the caller
  // supplied.
  if (environment) request.environment = ReadEnvironmentBlock(environment, (flags & CREATE_UNICODE_ENVIRONMENT) != 0);
  if (folder) {
    auto host = HostPathOf(folder);
    std::error_code ec;
    // Checked before the spawn, so that a bad folder is reported as ERROR_DIRECTORY and not as a
    // failed start.
    if (!host || !std::filesystem::is_directory(*host, ec)) {
      *error = ERROR_DIRECTORY;
      return std::nullopt;
    }
    request.folder = *host;
  }
  request.held = (flags & CREATE_SUSPENDED) != 0;
  SpawnResult spawned = SpawnHostProgram(request);
  if (spawned.pid < 0) {
    *error = spawned.error;
    return std::nullopt;
  }
  auto host = ReadHostProcess(spawned.pid);
  // A pid can be reused after its process ends, so the start ticks are part of the key; they are 0
  // when the process can no longer be read.
  auto child = AddChild(ProcessKey{spawned.pid, host ? host->startTicks : 0});
  return StartedProgram{child, spawned.gate};
}

}  // namespace winlayer

