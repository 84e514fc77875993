// What ReleaseMutex needs of both kinds of mutex (local and named).
#pragma once

#include "threads/thread_info.h"

namespace winlayer {

class MutexBase : public OwnedObject {
 public:
  // ERROR_SUCCESS, or ERROR_NOT_OWNER when `tid` does not own the mutex.
  virtual DWORD Release(DWORD tid) = 0;
};

}  // namespace winlayer
