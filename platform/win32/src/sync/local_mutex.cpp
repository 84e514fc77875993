/*
 * Tracks which thread owns an in-process mutex and how many times it has taken it. Acquire does no
 * locking and relies on the caller holding WaitLock(), while Release and AbandonBy take that lock
 * themselves and then wake the waiters.
 */
#include "sync/local_mutex.h"

#include "win32/errors.h"

namespace winlayer {

bool LocalMutex::Acquire(DWORD tid) {
  if (owner_ == tid) {
    ++count_;
    return false;
  }
  owner_ = tid;
  count_ = 1;
  // Reported once: the next new owner gets true and the flag is cleared with it.
  bool abandoned = abandoned_;
  abandoned_ = false;
  CurrentThread().AddOwned(shared_from_this());
  return abandoned;
}

DWORD LocalMutex::Release(DWORD tid) {
  std::shared_ptr<OwnedObject> entry;  // dropped after the wait lock
  {
    std::lock_guard guard(WaitLock());
    if (owner_ != tid || count_ == 0) return ERROR_NOT_OWNER;
    if (--count_ > 0) return ERROR_SUCCESS;
    owner_ = 0;
    entry = CurrentThread().RemoveOwned(this);
  }
  WaitCondition().notify_all();
  return ERROR_SUCCESS;
}

void LocalMutex::AbandonBy(DWORD tid) {
  {
    std::lock_guard guard(WaitLock());
    if (owner_ != tid) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
  }
  WaitCondition().notify_all();
}

}  // namespace winlayer
