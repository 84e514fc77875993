// Locks: the ILock interface, its critical-section implementation CLockCS, and the
// scope guard CLockGuard.
#pragma once

#include "win32/api.h"

class ILock {
 public:
  virtual ~ILock() = default;
  // Both return true once the lock is taken or released.
  virtual bool Lock() = 0;
  virtual bool Unlock() = 0;
};

// A critical section: initialised by the constructor, deleted by the destructor.
// The same thread may take it again (recursive), as any critical section.
class CLockCS : public ILock {
 public:
  CLockCS();
  ~CLockCS() override;
  CLockCS(const CLockCS&) = delete;
  CLockCS& operator=(const CLockCS&) = delete;

  bool Lock() override;    // enters the section; true
  bool Unlock() override;  // leaves the section; true

 private:
  CRITICAL_SECTION m_section;
};

// Lock on construction, Unlock on destruction (also when an exception leaves the scope).
class CLockGuard {
 public:
  explicit CLockGuard(ILock* lock);
  ~CLockGuard();
  CLockGuard(const CLockGuard&) = delete;
  CLockGuard& operator=(const CLockGuard&) = delete;

 private:
  ILock* m_lock;
};
