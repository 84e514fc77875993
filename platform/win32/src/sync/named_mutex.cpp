/*
 * Shares a mutex between processes by keeping its state in a locked file. Attach joins the name
 * and counts this object in the file. From then on LockState loads the file into state_, and
 * UnlockState writes it back or removes it. Signaled and Acquire work on the loaded copy and need
 * the caller to have locked it, while Release and AbandonBy do their own locking.
 */
#include "sync/named_mutex.h"

#include <cstdio>

#include "core/machine.h"
#include "win32/errors.h"

namespace winlayer {

std::filesystem::path NamedMutexPath(const std::string& name) {
  uint64_t hash = 1469598103934665603ULL;  // FNV-1a, 64 bits
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char file[32];
  std::snprintf(file, sizeof file, "%016llx.mutex", static_cast<unsigned long long>(hash));
  return CurrentMachine().root / "mutexes" / file;
}

NamedMutex::NamedMutex(std::string name, std::filesystem::path statePath)
    : name_(std::move(name)), path_(std::move(statePath)), key_(path_.string()) {}

NamedMutex::~NamedMutex() {
  // An object that never attached was not counted in the file, so it has nothing to take back.
  if (!attached_ || !LockState()) return;
  if (auto* holder = state_.FindHolder(SelfProcessKey())) {
    // A count of 0 is still written out; DropDeadHolders discards that entry at the next load.
    if (holder->objects > 0) --holder->objects;
    dirty_ = true;
  }
  UnlockState();
}

NamedMutex::Join NamedMutex::Attach(bool create, bool initialOwner, DWORD tid) {
  if (!LockState()) return Join::Failed;
  // Locking creates the file when it is missing, so its presence proves nothing. The mutex exists
  // if a live holder is listed.
  bool exists = !state_.holders.empty();
  if (!exists) {
    if (!create) {
      // With no holders left, this also removes the file that LockState may just have created.
      UnlockState();
      return Join::Missing;
    }
    // Clears an owner or abandoned mark left over from holders that are gone.
    state_ = NamedMutexState{};
    state_.name = name_;
    if (initialOwner) Acquire(tid);
  }
  if (auto* holder = state_.FindHolder(SelfProcessKey()))
    ++holder->objects;
  else
    state_.holders.push_back({SelfProcessKey(), 1});
  dirty_ = true;
  attached_ = true;
  UnlockState();
  return exists ? Join::Existed : Join::Created;
}

bool NamedMutex::LockState() {
  file_ = StateFile::Lock(path_);
  if (!file_) return false;
  state_ = NamedMutexState::Parse(file_->Read());
  // Dropping a holder marks the state dirty, so the shorter list is saved even if nothing else
  // changes.
  dirty_ = state_.DropDeadHolders();
  return true;
}

void NamedMutex::UnlockState() {
  if (!file_) return;
  if (state_.holders.empty())
    file_->Remove();
  else if (dirty_)
    file_->Write(state_.Format());
  file_.reset();
  dirty_ = false;
}

bool NamedMutex::OwnedBy(DWORD tid) const {
  return state_.owner && state_.owner->process == SelfProcessKey() && state_.owner->tid == tid;
}

bool NamedMutex::Signaled(DWORD tid) {
  // Reached without a file when LockState failed, since TryOnce does not look at its result.
  if (!file_) return false;
  if (!state_.owner || OwnedBy(tid)) return true;
  // An owner whose process has ended no longer blocks anyone; Acquire then finds it still recorded
  // and reports the mutex as abandoned.
  return !ProcessKeyAlive(state_.owner->process);
}

bool NamedMutex::Acquire(DWORD tid) {
  dirty_ = true;
  if (OwnedBy(tid)) {
    ++state_.owner->count;
    return false;
  }
  bool abandoned = state_.abandoned || state_.owner.has_value();  // a live owner is never replaced
  state_.owner = NamedMutexState::Owner{SelfProcessKey(), tid, 1};
  state_.abandoned = false;
  CurrentThread().AddOwned(shared_from_this());
  return abandoned;
}

DWORD NamedMutex::Release(DWORD tid) {
  std::shared_ptr<OwnedObject> entry;  // dropped after the wait lock
  {
    std::lock_guard guard(WaitLock());
    if (!LockState()) return ERROR_NOT_OWNER;
    if (!OwnedBy(tid)) {
      UnlockState();
      return ERROR_NOT_OWNER;
    }
    if (--state_.owner->count == 0) {
      state_.owner.reset();
      entry = CurrentThread().RemoveOwned(this);
    }
    dirty_ = true;
    UnlockState();
  }
  WaitCondition().notify_all();
  return ERROR_SUCCESS;
}

void NamedMutex::AbandonBy(DWORD tid) {
  {
    std::lock_guard guard(WaitLock());
    if (!LockState()) return;
    if (OwnedBy(tid)) {
      state_.owner.reset();
      state_.abandoned = true;
      dirty_ = true;
    }
    UnlockState();
  }
  WaitCondition().notify_all();
}

}  // namespace winlayer
