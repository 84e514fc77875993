// The one wait loop behind WaitForSingleObject, WaitForMultipleObjects,
// MsgWaitForMultipleObjects and SignalObjectAndWait-like callers.
//
// Objects are tested and acquired under WaitLock(). Objects whose state lives in another
// process (SharedStateObject) have that state locked and loaded around each test, in a
// fixed order, so a wait-all takes all of them in one step. While any such object is
// waited on, the loop re-tests every kPollInterval; other objects wake it through
// WakeWaiters().
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/handles.h"

namespace winlayer {

inline constexpr std::chrono::milliseconds kPollInterval{10};

class SharedStateObject : public KernelObject {
 public:
  bool NeedsPolling() const override { return true; }
  // Orders the locks of a wait-all (the state file's path).
  virtual const std::string& StateKey() const = 0;
  // Locks and loads the shared state; false when it cannot be read (the object then
  // counts as not signalled).
  virtual bool LockState() = 0;
  // Writes back what Acquire changed and unlocks.
  virtual void UnlockState() = 0;
};

// Waits for `count` handles. `extraReady`, when given, is tested with the objects and
// makes the wait return WAIT_OBJECT_0 + count (message input); the caller registers for
// WakeWaiters() when that condition changes. Sets the last error on WAIT_FAILED.
DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>& extraReady = {});

}  // namespace winlayer
