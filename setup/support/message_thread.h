// CMessageThread: a CBaseThread whose worker runs a Windows message loop. Start returns
// only after the worker's queue exists, so a message posted right after it is delivered.
// Another thread can have a message handled on the worker and wait for the result
// (CallOnThread, served through the registered message "CMessageThread_SYNC_MESSAGE_CALL").
#pragma once

#include "support/base_thread.h"
#include "win32/api.h"

// What a synchronous call carries; wParam of the call message points to it.
struct SyncCallRecord {
  HANDLE event;     // signalled by the worker when the call was handled
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;   // written by the worker
  BOOL handled;     // passed by address to the handler
};

class CMessageThread : public CBaseThread {
 public:
  // S_OK once the worker's queue exists; 1 when already running; E_FAIL when the worker
  // could not start or a stop was requested before it was ready. param is not passed on:
  // the worker receives a pointer to the ready event instead.
  HRESULT Start(LPCSTR name, void* param) override;
  // As CBaseThread::RequestStop (posts to the worker are refused from then on), then posts
  // WM_QUIT to a live worker. The worker handles every message accepted before and ends,
  // also when its queue was full and WM_QUIT could not be queued.
  int RequestStop() override;
  LPCWSTR GetClassTag() override;  // "MessageThread"

  // Id of the synchronous-call message, registered on the worker at each start.
  UINT GetSyncCallMessage() const { return m_syncCallMessage; }
  // The sending side: has the worker handle (message, wParam, lParam) in OnMessage and
  // waits for it. True with *result set when the worker answered; false when the call
  // could not be posted or the worker ended first (also when the owner stopped or
  // restarted it meanwhile). Waits without limit otherwise, so call it only on a worker
  // whose OnMessage serves the call message, and never from the worker.
  bool CallOnThread(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 protected:
  // Worker: COM (multithreaded), creates the queue, signals the ready event that param
  // points to (if any), registers the synchronous-call message.
  void OnThreadBegin(void* param) override;
  // Worker: GetMessageW until WM_QUIT; each message goes to OnMessage, and unless it set
  // *handled, to TranslateMessage/DispatchMessageW. After a stop request it asks to quit
  // (PostQuitMessage) behind the messages left. Returns 0.
  DWORD Run(void* param) override;
  // Serves the synchronous-call message (calls the most derived OnMessage with the
  // record's message, stores the result, signals the record's event); leaves every
  // other message alone. Returns 0 and never sets *handled. A derived class serves
  // synchronous calls only if it passes that message on to this handler.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);
  // Signals the ready event that a begin-hook parameter points to (if any). A derived begin
  // hook that must finish work before Start returns calls the base hook with null and
  // signals afterwards.
  static void SignalReady(void* param);

 private:
  UINT m_syncCallMessage = 0;
};
