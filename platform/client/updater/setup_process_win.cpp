/*
 * Starts the setup program and keeps its process handle, which stays valid for questions after the
 * process has ended. Destroying the object closes the handle but does not end the process.
 */
#include <windows.h>

#include "setup_process.h"

namespace {

class WindowsSetupProcess final : public SetupProcess {
 public:
  explicit WindowsSetupProcess(HANDLE process) : process_(process) {}
  ~WindowsSetupProcess() override { CloseHandle(process_); }

  // A zero wait returns at once; the handle is signalled only when the process has ended, so a
  // time-out means it still runs.
  bool Running() override { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

 private:
  HANDLE process_;
};

}  // namespace

std::unique_ptr<SetupProcess> SetupProcess::Start(const std::string& program) {
  // The quotes keep a path with spaces together as argument 0.
  std::string commandLine = "\"" + program + "\" /Silentinstall";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return nullptr;
  CloseHandle(process.hThread);
  // Ownership of the process handle passes to the object; the thread handle is not needed.
  return std::make_unique<WindowsSetupProcess>(process.hProcess);
}
