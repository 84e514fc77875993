// The kernel object behind a thread handle: signalled once the thread has ended, holding
// its exit code, its suspend count before it starts, and its priority.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/handles.h"
#include "threads/thread_info.h"

namespace winlayer {

class ThreadObject : public KernelObject {
 public:
  // A thread the layer creates starts held when suspendCount > 0; a thread that already
  // runs (one the layer did not create) passes started = true.
  ThreadObject(DWORD id, int suspendCount, bool started)
      : id_(id), suspendCount_(suspendCount), started_(started) {}

  bool Waitable() const override { return true; }
  bool Signaled(DWORD) override { return ended_; }

  DWORD Id() const { return id_; }
  // STILL_ACTIVE until the thread has ended.
  DWORD ExitCode();
  bool Ended();
  // Marks the thread ended with `code` and wakes waiters; false when it had ended already.
  bool End(DWORD code);

  std::shared_ptr<ThreadInfo> Info() const { return info_.lock(); }
  void SetInfo(const std::shared_ptr<ThreadInfo>& info) { info_ = info; }

  // Suspension before the start routine runs. Resume returns the previous count.
  DWORD Resume();
  // Adds one to the count while the thread has not started; -1 once it runs.
  DWORD SuspendBeforeStart();
  // Called by the new thread: holds it while the count is above zero. False when the
  // thread was terminated before it started.
  bool WaitToStart();

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

 private:
  DWORD id_;
  std::weak_ptr<ThreadInfo> info_;
  std::mutex gateLock_;
  std::condition_variable gate_;
  int suspendCount_;
  bool started_;
  int priority_ = 0;
  bool ended_ = false;  // guarded by WaitLock()
  DWORD exitCode_ = 0;  // guarded by WaitLock()
};

// The thread object of a handle, with the pseudo-handle GetCurrentThread() resolved to the
// calling thread's own (null for a thread the layer did not create).
std::shared_ptr<ThreadObject> ThreadObjectOf(HANDLE handle);

}  // namespace winlayer
