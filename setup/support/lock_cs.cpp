#include "support/lock_cs.h"

CLockCS::CLockCS() { InitializeCriticalSection(&m_section); }

CLockCS::~CLockCS() { DeleteCriticalSection(&m_section); }

bool CLockCS::Lock() {
  EnterCriticalSection(&m_section);
  return true;
}

bool CLockCS::Unlock() {
  LeaveCriticalSection(&m_section);
  return true;
}

CLockGuard::CLockGuard(ILock* lock) : m_lock(lock) {
  if (m_lock) m_lock->Lock();
}

CLockGuard::~CLockGuard() {
  if (m_lock) m_lock->Unlock();
}
