// Owns a FindFirstFileW search handle and closes it with FindClose.
#pragma once

#include "win32/api.h"

class FindHandle {
 public:
  explicit FindHandle(HANDLE find) : m_find(find) {}
  ~FindHandle() {
    if (m_find != INVALID_HANDLE_VALUE) FindClose(m_find);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE Get() const { return m_find; }

 private:
  HANDLE m_find;
};
