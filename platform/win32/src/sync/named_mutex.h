// A named mutex shared by the processes of one machine root. One object per name in each
// process; all its handles there share it. The state lives in a file under
// <root>/mutexes (see NamedMutexState), read and written under the file's lock.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sync/mutex_base.h"
#include "sync/named_mutex_state.h"
#include "sync/state_file.h"
#include "sync/wait_engine.h"

namespace winlayer {

class NamedMutex : public SharedStateObject, public MutexBase, public std::enable_shared_from_this<NamedMutex> {
 public:
  enum class Join { Created, Existed, Missing, Failed };

  NamedMutex(std::string name, std::filesystem::path statePath);
  ~NamedMutex() override;

  // Joins the name under WaitLock(): creates the mutex when no live process holds it and
  // `create` is set (owned by `tid` when `initialOwner`), else opens it.
  Join Attach(bool create, bool initialOwner, DWORD tid);

  bool Waitable() const override { return true; }
  bool Signaled(DWORD tid) override;
  bool Acquire(DWORD tid) override;
  const std::string& StateKey() const override { return key_; }
  bool LockState() override;
  void UnlockState() override;
  DWORD Release(DWORD tid) override;
  void AbandonBy(DWORD tid) override;

 private:
  bool OwnedBy(DWORD tid) const;

  std::string name_;
  std::filesystem::path path_;
  std::string key_;
  bool attached_ = false;
  // Loaded between LockState and UnlockState, under WaitLock().
  std::optional<StateFile> file_;
  NamedMutexState state_;
  bool dirty_ = false;
};

// The state file of a mutex name (already stripped of its Global\ or Local\ prefix).
std::filesystem::path NamedMutexPath(const std::string& name);

}  // namespace winlayer
