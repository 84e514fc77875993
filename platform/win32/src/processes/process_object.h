// The kernel object behind a process handle: one host process (pid and start time), held
// through a pidfd so that a reused pid is never mistaken for it. Signalled once the
// process has ended.
#pragma once

#include <memory>

#include "core/handles.h"
#include "processes/child_record.h"

namespace winlayer {

class ProcessObject : public KernelObject {
 public:
  // `pidfd` is owned (-1 when the host gives none); `child` is set for a child of ours.
  ProcessObject(ProcessKey key, int pidfd, DWORD access, std::shared_ptr<ChildRecord> child)
      : key_(key), pidfd_(pidfd), access_(access), child_(std::move(child)) {}
  ~ProcessObject() override;

  bool Waitable() const override { return true; }
  bool NeedsPolling() const override { return true; }
  bool Signaled(DWORD) override { return Ended(); }

  const ProcessKey& Key() const { return key_; }
  DWORD Access() const { return access_; }
  bool Ended();
  // STILL_ACTIVE while running; then the recorded code, the child's status, or 0.
  DWORD ExitCode();
  // Records `code` and kills the process; false with the error when that is refused.
  bool Terminate(DWORD code, DWORD* error);

 private:
  ProcessKey key_;
  int pidfd_;
  DWORD access_;
  std::shared_ptr<ChildRecord> child_;
};

// A handle object for a running process; null with the error set when there is none.
std::shared_ptr<ProcessObject> OpenHostProcess(pid_t pid, DWORD access);

}  // namespace winlayer
