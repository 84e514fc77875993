// CBaseThread: one long-lived worker thread with a stop event and a fixed start/stop
// protocol. The owner calls Start/Stop/RequestStop (serialised by the owner); the worker
// runs OnThreadBegin, Run and OnThreadEnd, and a plain worker body polls IsStopRequested.
// Producers on other threads (PostToThread, and CallOnThread of a message thread) may run
// during Start, Stop and the destructor: the worker's handle and id change only under a
// lock that producers take too, so they see one live worker or none.
#pragma once

#include <atomic>
#include <memory>

#include "support/lock_cs.h"
#include "support/scoped_handle.h"
#include "win32/api.h"

class CBaseThread {
 public:
  CBaseThread();
  // Signals the stop event and waits for the worker (terminating it after the stop wait
  // time-out, if one is set). Posts no WM_QUIT: stop a message thread with Stop first.
  virtual ~CBaseThread();
  CBaseThread(const CBaseThread&) = delete;
  CBaseThread& operator=(const CBaseThread&) = delete;

  // Starts the worker and returns once it runs: S_OK; S_FALSE (1) when a worker is
  // already running (nothing changes); E_FAIL when it could not be created or started.
  // name may be null; it becomes the last part of the debugger thread name.
  virtual HRESULT Start(LPCSTR name, void* param);
  // Requests the stop and waits: 0 when the worker ended; 1 when there was no worker or
  // it had ended already; WAIT_TIMEOUT (258) when it was terminated after the time-out;
  // E_ABORT when called on the worker itself (the request stands, nothing is waited for).
  virtual int Stop();
  // Raises the worker's priority and signals the stop event: 0; 1 when there is no worker
  // or it has ended (a stale handle is then closed).
  virtual int RequestStop();
  virtual LPCWSTR GetClassTag();  // "BaseThread"
  // For a worker body to poll: true once the stop event is signalled.
  virtual bool IsStopRequested();

  // True while the worker exists and has not ended; clears a stale handle.
  bool IsRunning();
  // PostThreadMessageW to the worker when IsRunning and no stop was requested of it, else
  // false (the caller keeps ownership of anything it meant to pass).
  bool PostToThread(UINT message, WPARAM wParam, LPARAM lParam);
  // "<module>_<class>_<name>" (name may be null), at most 126 characters; also kept as a
  // wide copy. Buffers are allocated on the first call and reused.
  LPCSTR BuildThreadName(LPCSTR name);
  // Announces the name to an attached debugger; without one nothing happens.
  void SetDebuggerThreadName(LPCSTR name, DWORD threadId);

  DWORD GetWorkerThreadId() const;  // last worker's id, 0 before
  LPCWSTR GetWideThreadName() const { return m_wideThreadName.get(); }

 protected:
  // Worker hooks, in this order on the worker: OnThreadBegin, Run, OnThreadEnd.
  virtual void OnThreadBegin(void* param);  // COM, multithreaded
  virtual void OnThreadEnd(void* param);    // ends COM
  virtual DWORD Run(void* param);           // the body; the base returns 0 at once

  // Values below 500 mean "wait without limit" (the default, 0).
  void SetStopWaitTimeout(DWORD milliseconds) { m_stopWaitTimeout = milliseconds; }
  HANDLE ThreadHandle() const { return m_thread.Get(); }
  HANDLE StopEvent() const { return m_stopEvent.Get(); }
  // Worker exists and has not ended; unlike IsRunning it never clears anything, so
  // producers on other threads may ask it.
  bool WorkerAlive() const;
  // Posts to a live worker as PostToThread and tells which worker got it: *generation is
  // the count of starts that made it. False when no worker lives or its stop was requested;
  // nothing is posted then.
  bool PostToLiveWorker(UINT message, WPARAM wParam, LPARAM lParam, ULONG* generation);
  // True while the worker of that generation lives.
  bool IsLiveWorker(ULONG generation) const;
  // The stop request proper, for a live worker: from now on posts to it are refused (so
  // whatever was accepted lies ahead of anything the stop queues), then raises its
  // priority and signals the stop event.
  void SignalStop();
  // Worker side: true once SignalStop ran for this worker. Cheaper than IsStopRequested.
  bool StopSignalled() const { return m_stopSignalled; }

 private:
  static unsigned __stdcall ThreadProc(void* record);
  DWORD StopWaitLimit() const;
  // Takes a new worker (or none), under the lock producers take.
  void SetWorker(HANDLE thread, DWORD threadId);

  // Guards m_thread, m_threadId and m_generation against producers; the owner's own reads
  // need no lock, since only the owner changes them.
  mutable CLockCS m_workerLock;
  ScopedHandle m_thread;
  ScopedHandle m_stopEvent;
  DWORD m_threadId = 0;
  ULONG m_generation = 0;
  std::atomic<bool> m_stopSignalled{false};  // changed under m_workerLock
  DWORD m_stopWaitTimeout = 0;
  std::unique_ptr<char[]> m_threadName;         // 128 bytes
  std::unique_ptr<wchar_t[]> m_wideThreadName;  // 260 units
};
