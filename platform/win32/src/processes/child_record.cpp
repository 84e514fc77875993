/*
 * Tracks child processes and turns their end into a Windows exit code. AddChild registers a record
 * by pid, Ended polls the host and keeps the wait status, and ExitCode picks the best source for
 * the code. The status can be collected from the host just once, so all readers go through the
 * stored copy.
 */
#include "processes/child_record.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <unordered_map>

#include "processes/exit_code_records.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

struct Children {
  std::mutex lock;
  // Weak pointers, so the table does not keep records alive; AddChild sweeps out the expired ones.
  std::unordered_map<pid_t, std::weak_ptr<ChildRecord>> byPid;
};

Children& TheChildren() {
  static auto* children = new Children;
  return *children;
}

}  // namespace

ChildRecord::~ChildRecord() {
  if (status_) return;
  pid_t pid = key_.pid;
  // An uncollected child would remain a zombie, so a detached thread waits for it. It copies the
  // pid because the record is going away.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

bool ChildRecord::Ended() {
  std::lock_guard guard(lock_);
  if (status_) return true;
  int status = 0;
  pid_t done = waitpid(key_.pid, &status, WNOHANG);
  if (done == key_.pid) {
    status_ = status;
  } else if (done < 0 && errno == ECHILD) {
    status_ = 0;  // reaped elsewhere (SIGCHLD ignored): the status is lost
  }
  return status_.has_value();
}

std::optional<int> ChildRecord::Status() {
  // Ended takes lock_ itself, so it runs before the lock is taken here.
  Ended();
  std::lock_guard guard(lock_);
  return status_;
}

void ChildRecord::SetTerminatedCode(DWORD code) {
  std::lock_guard guard(lock_);
  terminatedCode_ = code;
}

DWORD ChildRecord::ExitCode() {
  auto status = Status();
  if (!status) return STILL_ACTIVE;
  {
    std::lock_guard guard(lock_);
    // A code set for termination wins, then a recorded one. The wait status comes last because it
    // keeps only 8 bits: exit code 256 would read as 0.
    if (terminatedCode_) return *terminatedCode_;
  }
  if (auto recorded = RecordedExitCode(key_)) return *recorded;
  return ExitCodeOfStatus(*status);
}

std::shared_ptr<ChildRecord> AddChild(const ProcessKey& key) {
  auto record = std::make_shared<ChildRecord>(key);
  auto& children = TheChildren();
  std::lock_guard guard(children.lock);
  std::erase_if(children.byPid, [](const auto& entry) { return entry.second.expired(); });
  children.byPid[key.pid] = record;
  return record;
}

std::shared_ptr<ChildRecord> FindChild(pid_t pid) {
  auto& children = TheChildren();
  std::lock_guard guard(children.lock);
  auto it = children.byPid.find(pid);
  return it == children.byPid.end() ? nullptr : it->second.lock();
}

DWORD ExitCodeOfStatus(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (!WIFSIGNALED(status)) return 0;
  switch (WTERMSIG(status)) {
    case SIGSEGV: return 0xC0000005;  // access violation
    case SIGBUS: return 0xC0000006;   // in-page error
    case SIGILL: return 0xC000001D;   // illegal instruction
    case SIGFPE: return 0xC0000094;   // integer divide by zero
    case SIGABRT: return 3;           // what abort() leaves on Windows
    case SIGINT: return 0xC000013A;   // control-C exit
    default: return 1;
  }
}

}  // namespace winlayer
