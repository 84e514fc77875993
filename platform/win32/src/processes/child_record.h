// A child process this process started: its host exit status once reaped. Shared by every
// handle to the child; a child nobody holds any more is reaped by a background thread so
// it does not linger as a zombie.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>

#include "processes/host_process.h"
#include "win32/types.h"

namespace winlayer {

class ChildRecord {
 public:
  explicit ChildRecord(ProcessKey key) : key_(key) {}
  ~ChildRecord();

  const ProcessKey& Key() const { return key_; }
  // Reaps the child when it has ended; true once it has.
  bool Ended();
  // The host's wait status, once ended.
  std::optional<int> Status();
  // The code given to TerminateProcess by this process.
  void SetTerminatedCode(DWORD code);
  // STILL_ACTIVE while it runs; then the code given to TerminateProcess (here or recorded
  // by another process), else the code of its host status.
  DWORD ExitCode();

 private:
  ProcessKey key_;
  std::mutex lock_;
  std::optional<int> status_;
  std::optional<DWORD> terminatedCode_;
};

std::shared_ptr<ChildRecord> AddChild(const ProcessKey& key);
// The record of a child of this process, if it is one still known.
std::shared_ptr<ChildRecord> FindChild(pid_t pid);

// The Windows exit code for a host wait status (a signal becomes an NTSTATUS-like code).
DWORD ExitCodeOfStatus(int status);

}  // namespace winlayer
