/*
 * Carries out Win32 waits with one shared lock and condition. WaitForHandles resolves the handles
 * to objects, and a WaitSet tests them and acquires what satisfies the wait. If nothing does, the
 * loop sleeps until it is notified, a poll is due or the deadline passes. The lock is held from
 * the test until the condition releases it to sleep, so a change made under it cannot be missed in
 * between.
 */
#include "sync/wait_engine.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "threads/thread_object.h"
#include "win32/errors.h"
#include "win32/processes.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

using Clock = std::chrono::steady_clock;

// The current process: never signalled while anyone in it can wait.
class CurrentProcessObject : public KernelObject {
 public:
  bool Waitable() const override { return true; }
};

std::shared_ptr<KernelObject> ResolveWaitObject(HANDLE handle) {
  // The current process and thread are pseudo-handles, fixed values rather than table entries, so
  // they are matched before the table is asked.
  if (handle == GetCurrentProcess()) {
    static auto* self = new std::shared_ptr<KernelObject>(std::make_shared<CurrentProcessObject>());
    return *self;
  }
  if (handle == GetCurrentThread()) return CurrentThread().Object();
  auto object = ReferenceHandle(handle);
  // Null stands for an unknown handle as well as for an object that cannot be waited on; the
  // caller reports both as ERROR_INVALID_HANDLE.
  return object && object->Waitable() ? object : nullptr;
}

class WaitSet {
 public:
  WaitSet(std::vector<std::shared_ptr<KernelObject>> objects, bool waitAll, DWORD tid)
      : objects_(std::move(objects)), waitAll_(waitAll), tid_(tid) {
    for (auto& object : objects_)
      if (auto* shared = dynamic_cast<SharedStateObject*>(object.get())) shared_.push_back(shared);
    // A common order prevents deadlock: waits on {A, B} and on {B, A} both lock A first, so
    // neither holds one file while waiting for the other.
    std::sort(shared_.begin(), shared_.end(),
              [](SharedStateObject* a, SharedStateObject* b) { return a->StateKey() < b->StateKey(); });
    // A wait-any may list an object twice. Locking its file a second time would block on the lock
    // this thread already holds.
    shared_.erase(std::unique(shared_.begin(), shared_.end()), shared_.end());
  }

  bool NeedsPolling() const {
    return std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return o->NeedsPolling(); });
  }

  // One test of every object under WaitLock(); the wait's result when it is satisfied.
  std::optional<DWORD> TryOnce() {
    for (auto* shared : shared_) shared->LockState();
    std::optional<DWORD> result = waitAll_ ? TryAll() : TryAny();
    for (auto it = shared_.rbegin(); it != shared_.rend(); ++it) (*it)->UnlockState();
    return result;
  }

 private:
  std::optional<DWORD> TryAny() {
    // The lowest signalled index wins and only that object is acquired. An abandoned mutex at
    // index 2 gives WAIT_ABANDONED_0 + 2.
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (!objects_[i]->Signaled(tid_)) continue;
      bool abandoned = objects_[i]->Acquire(tid_);
      return static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
    }
    return std::nullopt;
  }

  std::optional<DWORD> TryAll() {
    // Nothing is acquired until the whole set has passed, so an unsatisfied wait-all leaves its
    // objects untouched.
    for (auto& object : objects_)
      if (!object->Signaled(tid_)) return std::nullopt;
    std::optional<size_t> abandoned;
    // Acquire stands first in the condition so that it still runs after an abandoned object was
    // found. The lowest abandoned index is the one reported.
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]->Acquire(tid_) && !abandoned) abandoned = i;
    return static_cast<DWORD>(abandoned ? WAIT_ABANDONED_0 + *abandoned : WAIT_OBJECT_0);
  }

  std::vector<std::shared_ptr<KernelObject>> objects_;
  std::vector<SharedStateObject*> shared_;
  bool waitAll_;
  DWORD tid_;
};

DWORD Fail(DWORD error) {
  SetLastError(error);
  return WAIT_FAILED;
}

}  // namespace

DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>& extraReady) {
  TerminationPoint();
  if (count > MAXIMUM_WAIT_OBJECTS || (count == 0 && !extraReady) || (count > 0 && !handles))
    return Fail(ERROR_INVALID_PARAMETER);
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto object = ResolveWaitObject(handles[i]);
    if (!object) return Fail(ERROR_INVALID_HANDLE);
    // A wait-all refuses the same object twice, even through two different handles.
    if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end())
      return Fail(ERROR_INVALID_PARAMETER);
    objects.push_back(std::move(object));
  }
  WaitSet set(std::move(objects), waitAll, GetCurrentThreadId());
  bool polling = set.NeedsPolling();
  std::optional<Clock::time_point> deadline;
  if (milliseconds != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(milliseconds);

  std::unique_lock lock(WaitLock());
  for (;;) {
    if (CurrentThread().TerminationRequested()) {
      lock.unlock();
      TerminationPoint();
    }
    if (auto result = set.TryOnce()) return *result;
    if (extraReady && extraReady()) return WAIT_OBJECT_0 + count;
    auto now = Clock::now();
    // Checked after the test, so a timeout of 0 still gets one try at the objects.
    if (deadline && now >= *deadline) return WAIT_TIMEOUT;
    std::optional<Clock::time_point> wake = deadline;
    // The earlier of poll and deadline wins: a polled wait of 25 ms wakes at about 10, 20 and 25
    // ms.
    if (polling && (!wake || now + kPollInterval < *wake)) wake = now + kPollInterval;
    if (wake)
      WaitCondition().wait_until(lock, *wake);
    else
      WaitCondition().wait(lock);
  }
}

}  // namespace winlayer

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return winlayer::WaitForHandles(1, &hHandle, false, dwMilliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  return winlayer::WaitForHandles(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds);
}
