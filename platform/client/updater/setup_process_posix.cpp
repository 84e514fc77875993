/*
 * Spawns the setup program and polls it through its process id. Destroying the object neither ends
 * nor waits for the child.
 */
#include <spawn.h>
#include <sys/wait.h>

#include "setup_process.h"

extern char** environ;

namespace {

class PosixSetupProcess final : public SetupProcess {
 public:
  explicit PosixSetupProcess(pid_t pid) : pid_(pid) {}

  bool Running() override {
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once its id is returned the child is reaped and the
    // id can be reused, so running_ prevents asking again.
    if (running_ && waitpid(pid_, &status, WNOHANG) == pid_) running_ = false;
    return running_;
  }

 private:
  pid_t pid_;
  bool running_ = true;
};

}  // namespace

std::unique_ptr<SetupProcess> SetupProcess::Start(const std::string& program) {
  // Argument 0 is the program itself, and the null pointer ends the list.
  char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/Silentinstall"), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ) != 0) return nullptr;
  return std::make_unique<PosixSetupProcess>(pid);
}
