// An unnamed mutex: owned by one thread at a time, recursively; abandoned when its owner
// thread ends without releasing it.
#pragma once

#include <memory>

#include "core/handles.h"
#include "sync/mutex_base.h"

namespace winlayer {

class LocalMutex : public KernelObject, public MutexBase, public std::enable_shared_from_this<LocalMutex> {
 public:
  bool Waitable() const override { return true; }
  bool Signaled(DWORD tid) override { return owner_ == 0 || owner_ == tid; }
  bool Acquire(DWORD tid) override;
  DWORD Release(DWORD tid) override;
  void AbandonBy(DWORD tid) override;

 private:
  // Guarded by WaitLock().
  DWORD owner_ = 0;
  unsigned count_ = 0;
  bool abandoned_ = false;
};

}  // namespace winlayer
