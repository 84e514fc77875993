/*
 * Answers for one host process through the best source at hand: the child record when it is our
 * child, else the pidfd, else pid and start time in /proc. Opening ties the pidfd to the process
 * that was looked up; ending a process records its code before the kill, and reading the code
 * relies on that record for processes that are not our children.
 */
#include "processes/process_object.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "processes/exit_code_records.h"
#include "win32/errors.h"
#include "win32/processes.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

// Called through syscall(): this C library's <sys/pidfd.h> lacks C++ linkage markers.
int OpenPidfd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int SignalPidfd(int pidfd, int signal) { return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0)); }

}  // namespace

ProcessObject::~ProcessObject() {
  if (pidfd_ >= 0) close(pidfd_);
}

bool ProcessObject::Ended() {
  if (child_) return child_->Ended();
  if (pidfd_ >= 0) {
    pollfd entry{pidfd_, POLLIN, 0};
    // A pidfd becomes readable when its process ends; the timeout of 0 makes this a check that
    // does not block.
    return poll(&entry, 1, 0) == 1;
  }
  return !HostProcessAlive(key_.pid, key_.start);
}

DWORD ProcessObject::ExitCode() {
  if (child_) return child_->ExitCode();
  if (!Ended()) return STILL_ACTIVE;
  // A process that is not our child and left no record reads as 0.
  return RecordedExitCode(key_).value_or(0);
}

bool ProcessObject::Terminate(DWORD code, DWORD* error) {
  if (!(access_ & PROCESS_TERMINATE)) {
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  if (Ended()) {
    *error = ERROR_ACCESS_DENIED;  // what Windows answers for a process that has ended
    return false;
  }
  // Recorded before the kill, so that a waiter woken by the end already finds the code.
  RecordExitCode(key_, code);
  if (child_) child_->SetTerminatedCode(code);
  int killed = pidfd_ >= 0 ? SignalPidfd(pidfd_, SIGKILL) : kill(key_.pid, SIGKILL);
  // ESRCH means the process ended in the meantime, which counts as success. After other errors the
  // record is withdrawn.
  if (killed != 0 && errno != ESRCH) {
    ForgetExitCode(key_);
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  return true;
}

std::shared_ptr<ProcessObject> OpenHostProcess(pid_t pid, DWORD access) {
  auto before = ReadHostProcess(pid);
  if (pid <= 0 || !before) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto child = FindChild(pid);
  if (!child && before->state == 'Z') {  // ended; only its parent could still see it
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Signal 0 sends nothing and only checks whether we may signal the process.
  if ((access & PROCESS_TERMINATE) && kill(pid, 0) != 0 && errno == EPERM) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int pidfd = OpenPidfd(pid);
  auto after = ReadHostProcess(pid);
  // Equal start times before and after opening show that the pid was not reused in between, so the
  // pidfd belongs to the process first read.
  if (!after || after->startTicks != before->startTicks) {  // replaced meanwhile
    if (pidfd >= 0) close(pidfd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return std::make_shared<ProcessObject>(ProcessKey{pid, before->startTicks}, pidfd, access, std::move(child));
}

}  // namespace winlayer
