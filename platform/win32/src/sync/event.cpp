// Events: manual-reset (stays signalled until ResetEvent) and auto-reset (one waiter
// takes the signal). Local to the process.
#include "core/handles.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}

  bool Waitable() const override { return true; }
  bool Signaled(DWORD) override { return signaled_; }
  bool Acquire(DWORD) override {
    if (!manualReset_) signaled_ = false;
    return false;
  }

  void Set(bool signaled) {
    {
      std::lock_guard guard(WaitLock());
      signaled_ = signaled;
    }
    if (signaled) WaitCondition().notify_all();
  }

 private:
  bool manualReset_;
  bool signaled_;  // guarded by WaitLock()
};

BOOL SetState(HANDLE handle, bool signaled) {
  auto event = ReferenceHandleAs<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->Set(signaled);
  return TRUE;
}

}  // namespace
}  // namespace winlayer

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  if (lpName && *lpName) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return winlayer::InsertHandle(std::make_shared<winlayer::EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

HANDLE WINAPI CreateEventExW(LPSECURITY_ATTRIBUTES lpEventAttributes, LPCWSTR lpName, DWORD dwFlags, DWORD) {
  return CreateEventW(lpEventAttributes, (dwFlags & CREATE_EVENT_MANUAL_RESET) != 0,
                      (dwFlags & CREATE_EVENT_INITIAL_SET) != 0, lpName);
}

BOOL WINAPI SetEvent(HANDLE hEvent) { return winlayer::SetState(hEvent, true); }

BOOL WINAPI ResetEvent(HANDLE hEvent) { return winlayer::SetState(hEvent, false); }
