// Starting a program the way CreateProcessW does, for CreateProcessW and ShellExecuteW.
#pragma once

#include <memory>
#include <optional>

#include "processes/child_record.h"

namespace winlayer {

struct StartedProgram {
  std::shared_ptr<ChildRecord> child;
  int gate = -1;  // start gate of a child created suspended, else -1
};

// nullopt with the Windows error in `error` when the program cannot be started.
std::optional<StartedProgram> StartProgram(LPCWSTR applicationName, LPCWSTR commandLine, LPCWSTR folder,
                                           const void* environment, DWORD flags, DWORD* error);

}  // namespace winlayer
