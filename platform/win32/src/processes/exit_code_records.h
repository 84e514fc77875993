// Exit codes that outlive their process: TerminateProcess and ExitProcess write the code
// to <root>/exit-codes/<pid>-<start> before the process ends, so GetExitCodeProcess in
// any process of the machine can report it (the host keeps exit codes only for parents).
#pragma once

#include <optional>

#include "processes/host_process.h"
#include "win32/types.h"

namespace winlayer {

void RecordExitCode(const ProcessKey& process, DWORD code);
std::optional<DWORD> RecordedExitCode(const ProcessKey& process);
void ForgetExitCode(const ProcessKey& process);

}  // namespace winlayer
