// The process's handle table. Every HANDLE the layer gives out names a KernelObject;
// CloseHandle drops the table's reference and the object's destructor releases what it holds.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "win32/types.h"

namespace winlayer {

class KernelObject {
 public:
  virtual ~KernelObject() = default;

  // Wait support. WaitForSingleObject/WaitForMultipleObjects call these while holding
  // WaitLock(); an object whose state changes calls WakeWaiters() afterwards.
  virtual bool Waitable() const { return false; }
  // True when a wait by thread `tid` would be satisfied now.
  virtual bool Signaled(DWORD tid) { return false; }
  // Consumes the signal for `tid` (auto-reset event, mutex ownership). Returns true when
  // the object was abandoned by a previous owner.
  virtual bool Acquire(DWORD tid) { return false; }
  // Objects whose state can change in another process are re-checked periodically.
  virtual bool NeedsPolling() const { return false; }
};

HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> ReferenceHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(ReferenceHandle(handle));
}
// Removes the handle from the table; false when it named nothing.
bool RemoveHandle(HANDLE handle);

std::mutex& WaitLock();
std::condition_variable& WaitCondition();
void WakeWaiters();

}  // namespace winlayer
