/*
 * Starts a program through fork and execve, with two pipes between parent and child. The report
 * pipe carries the child's errno back when chdir or execve fails; the gate pipe keeps a held child
 * waiting for one byte. For a child that is not held, the parent waits for the outcome of the
 * exec, so a failed start is returned as an error. For a held child it returns at once with the
 * gate's write end.
 */
#include "processes/host_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "win32/errors.h"

extern char** environ;

namespace winlayer {
namespace {

DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_FUNCTION;
  }
}

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers refer into the given strings, which must stay alive and unchanged until execve.
  // The closing nullptr marks the end of the array.
  for (const auto& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A held child may wait long before its exec: it lets go at once of the descriptors the
// exec would close, so that no lock held through them (a state file's flock) stays taken.
void CloseExecDescriptors(int keepA, int keepB, int limit) {
  // Descriptors 0 to 2 are left alone as the standard streams.
  for (int fd = 3; fd < limit; ++fd) {
    if (fd == keepA || fd == keepB) continue;
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC)) close(fd);
  }
}

int DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
  // The cap of 1 << 20 bounds how many descriptors a held child has to try.
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

[[noreturn]] void FailInChild(int report, int error) {
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  // _exit skips exit handlers and the flushing of stdio buffers, which are copies of the parent's
  // and would otherwise be written twice.
  _exit(127);
}

}  // namespace

SpawnResult SpawnHostProgram(const SpawnRequest& request) {
  SpawnResult result;
  // Everything that allocates is prepared before fork: in the child, another thread's copy of the
  // allocator lock could stay locked for good.
  std::vector<char*> argv = Pointers(request.arguments);
  std::vector<char*> envp;
  if (request.environment) envp = Pointers(*request.environment);
  char** environment = request.environment ? envp.data() : environ;
  std::string folder = request.folder ? request.folder->string() : std::string();
  std::string program = request.program.string();

  int descriptorLimit = DescriptorLimit();
  int report[2];
  int gate[2] = {-1, -1};
  // Close-on-exec makes a successful execve close the report pipe, which the parent sees as end of
  // file.
  if (pipe2(report, O_CLOEXEC) != 0 || (request.held && pipe2(gate, O_CLOEXEC) != 0)) {
    result.error = ERROR_NOT_ENOUGH_MEMORY;
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    // A signal mask survives execve, so the program would otherwise start with the signals this
    // thread had blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close(report[0]);
    if (request.held) {
      // The child must drop its own copy of the write end, or its read would not see end of file
      // when the creator closes the gate.
      close(gate[1]);
      CloseExecDescriptors(report[1], gate[0], descriptorLimit);
      char go = 0;
      ssize_t got;
      do got = read(gate[0], &go, 1);
      while (got < 0 && errno == EINTR);
      if (got != 1) _exit(1);  // the creator let go without resuming
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0) FailInChild(report[1], errno);
    execve(program.c_str(), argv.data(), environment);
    FailInChild(report[1], errno);
  }
  // While the parent kept this end open, its read below would not end after a successful exec.
  close(report[1]);
  if (request.held) close(gate[0]);
  if (pid < 0) {
    close(report[0]);
    if (request.held) close(gate[1]);
    result.error = ErrorOfErrno(errno);
    return result;
  }
  result.pid = pid;
  if (request.held) {
    // The exec happens after release; its failure then shows as exit code 127.
    result.gate = gate[1];
    close(report[0]);
    return result;
  }
  int childError = 0;
  ssize_t got;
  do got = read(report[0], &childError, sizeof childError);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  // A full int means the start failed. The child is then reaped here, so no zombie remains and no
  // pid is handed out.
  if (got == sizeof childError) {
    int status;
    waitpid(pid, &status, 0);
    result.pid = -1;
    result.error = ErrorOfErrno(childError);
  }
  return result;
}

// Sends only the byte; the caller still owns the gate and has to close it.
void ReleaseHeldChild(int gate) {
  if (gate < 0) return;
  char go = 1;
  ssize_t ignored = write(gate, &go, 1);
  (void)ignored;
}

}  // namespace winlayer
