// The thread handle CreateProcessW returns: it stands for the child's main thread, is
// signalled when the child ends, and ResumeThread lets a child created suspended run.
#pragma once

#include <memory>
#include <mutex>

#include "core/handles.h"
#include "processes/child_record.h"

namespace winlayer {

class PrimaryThreadObject : public KernelObject {
 public:
  PrimaryThreadObject(std::shared_ptr<ChildRecord> child, int gate) : child_(std::move(child)), gate_(gate) {}
  ~PrimaryThreadObject() override;

  bool Waitable() const override { return true; }
  bool NeedsPolling() const override { return true; }
  bool Signaled(DWORD) override { return child_->Ended(); }

  DWORD Id() const { return static_cast<DWORD>(child_->Key().pid); }
  // The previous suspend count (1 for a held child, else 0).
  DWORD Resume();
  // STILL_ACTIVE while the child runs, then its exit code.
  DWORD ExitCode();

 private:
  std::shared_ptr<ChildRecord> child_;
  std::mutex lock_;
  int gate_;
};

}  // namespace winlayer
