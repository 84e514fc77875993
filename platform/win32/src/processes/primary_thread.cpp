/*
 * Releases a held child at most once: the gate is closed and set to -1 under the lock, so a second
 * Resume returns 0 and the destructor closes only an unused gate.
 */
#include "processes/primary_thread.h"

#include <unistd.h>

#include "processes/host_spawn.h"

namespace winlayer {

PrimaryThreadObject::~PrimaryThreadObject() {
  if (gate_ >= 0) close(gate_);
}

DWORD PrimaryThreadObject::Resume() {
  std::lock_guard guard(lock_);
  if (gate_ < 0) return 0;
  ReleaseHeldChild(gate_);
  close(gate_);
  gate_ = -1;
  return 1;
}

DWORD PrimaryThreadObject::ExitCode() { return child_->ExitCode(); }

}  // namespace winlayer
