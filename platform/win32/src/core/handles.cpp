/*
 * Keeps one process-wide map from handle values to shared objects, guarded by its own mutex, and
 * one separate mutex and condition variable for all waits. Looking up a handle returns a shared
 * reference, so an object in use survives a CloseHandle on another thread. The last error is kept
 * per thread and is not reset by success.
 */
#include "core/handles.h"

#include <unordered_map>

#include "win32/errors.h"
#include "win32/handles.h"

namespace winlayer {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x100;
};

HandleTable& Table() {
  static auto* table = new HandleTable;  // outlives static destructors that close handles
  return *table;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  uintptr_t value = table.next;
  table.next += 4;  // handle values are multiples of 4, as on Windows
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> ReferenceHandle(HANDLE handle) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  // Declared before the guard so that it is destroyed after it: an object whose destructor closes
  // another handle would otherwise deadlock on this non-recursive mutex.
  std::shared_ptr<KernelObject> object;  // destroyed outside the table lock
  auto& table = Table();
  std::lock_guard guard(table.lock);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end()) return false;
  object = std::move(it->second);
  table.objects.erase(it);
  return true;
}

std::mutex& WaitLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::condition_variable& WaitCondition() {
  static auto* condition = new std::condition_variable;
  return *condition;
}

// Taking and dropping the lock first means a waiter that has just checked its object under
// WaitLock is already asleep when the notification comes, so it cannot miss it. The caller must
// not hold WaitLock.
void WakeWaiters() {
  { std::lock_guard guard(WaitLock()); }
  WaitCondition().notify_all();
}

}  // namespace winlayer

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD WINAPI GetLastError() { return t_lastError; }
void WINAPI SetLastError(DWORD code) { t_lastError = code; }

BOOL WINAPI CloseHandle(HANDLE handle) {
  // The pseudo-handles of the current process (-1) and thread (-2) close successfully and do nothing.
  auto value = reinterpret_cast<intptr_t>(handle);
  if (value == -1 || value == -2) return TRUE;
  if (handle == nullptr || !winlayer::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
