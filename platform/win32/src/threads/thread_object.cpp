/*
 * Takes a thread object from held to started to ended under two locks: gateLock_ covers the count
 * that holds a new thread in WaitToStart, and WaitLock() guards the one-time end, which wakes
 * waiters and opens that gate.
 */
#include "threads/thread_object.h"

#include "win32/threads.h"

namespace winlayer {

DWORD ThreadObject::ExitCode() {
  std::lock_guard guard(WaitLock());
  return ended_ ? exitCode_ : STILL_ACTIVE;
}

bool ThreadObject::Ended() {
  std::lock_guard guard(WaitLock());
  return ended_;
}

bool ThreadObject::End(DWORD code) {
  {
    std::lock_guard guard(WaitLock());
    if (ended_) return false;
    ended_ = true;
    exitCode_ = code;
  }
  WaitCondition().notify_all();
  // A thread terminated before it started must leave its gate.
  { std::lock_guard guard(gateLock_); }
  // The empty lock above means a thread in WaitToStart has either seen ended_ or is already
  // waiting when this wake arrives.
  gate_.notify_all();
  return true;
}

DWORD ThreadObject::Resume() {
  DWORD previous;
  {
    std::lock_guard guard(gateLock_);
    previous = static_cast<DWORD>(suspendCount_);
    if (suspendCount_ > 0) --suspendCount_;
  }
  gate_.notify_all();
  return previous;
}

DWORD ThreadObject::SuspendBeforeStart() {
  std::lock_guard guard(gateLock_);
  if (started_) return static_cast<DWORD>(-1);
  return static_cast<DWORD>(suspendCount_++);
}

bool ThreadObject::WaitToStart() {
  std::unique_lock guard(gateLock_);
  // Ended() takes WaitLock() with gateLock_ held, so code holding WaitLock() must not take
  // gateLock_; End releases the first before taking the second.
  gate_.wait(guard, [&] { return suspendCount_ == 0 || Ended(); });
  started_ = true;
  return !Ended();
}

std::shared_ptr<ThreadObject> ThreadObjectOf(HANDLE handle) {
  if (handle == GetCurrentThread()) return CurrentThread().Object();
  return ReferenceHandleAs<ThreadObject>(handle);
}

}  // namespace winlayer
