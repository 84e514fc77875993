/*
 * Runs one worker thread at a time through a start, stop and restart cycle. Start hands the worker
 * a heap record and blocks until ThreadProc signals that it is running; stopping sets a flag and
 * an event, waits, and terminates the worker if a limit is set and passes. SetWorker is the one
 * place that changes the handle, id and generation, under the lock that posting also takes.
 */
#include "support/base_thread.h"

namespace {

// Handed to the worker by Start and freed by the worker.
struct ThreadStartRecord {
  CBaseThread* thread;
  void* param;
  HANDLE started;
};

constexpr DWORD kMinStopWait = 500;

}  // namespace

CBaseThread::CBaseThread() = default;

// A derived class's members are already destroyed when this runs, so a worker that uses them must
// be stopped before.
CBaseThread::~CBaseThread() {
  if (m_thread.IsValid()) {
    if (m_stopEvent.IsValid()) SetEvent(m_stopEvent.Get());
    if (WaitForSingleObject(m_thread.Get(), StopWaitLimit()) == WAIT_TIMEOUT)
      TerminateThread(m_thread.Get(), WAIT_TIMEOUT);
    SetWorker(nullptr, m_threadId);
  }
  m_stopEvent.Reset();
}

DWORD CBaseThread::StopWaitLimit() const {
  return m_stopWaitTimeout < kMinStopWait ? INFINITE : m_stopWaitTimeout;
}

HRESULT CBaseThread::Start(LPCSTR name, void* param) {
  if (IsRunning()) return S_FALSE;
  if (m_stopEvent.IsValid())
    ResetEvent(m_stopEvent.Get());
  else
    m_stopEvent.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));

  ScopedHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HRESULT result = E_FAIL;
  // Without the started event the worker could not be waited for; start nothing then.
  if (started.IsValid()) {
    auto* record = new ThreadStartRecord{this, param, started.Get()};
    unsigned threadId = 0;
    // Created suspended so that the handle, id, generation and debugger name are in place before
    // the worker runs any code.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ThreadProc, record, CREATE_SUSPENDED, &threadId));
    if (thread == nullptr) {
      delete record;
    } else {
      SetWorker(thread, threadId);
      SetDebuggerThreadName(BuildThreadName(name), threadId);
      ResumeThread(thread);
      if (WaitForSingleObject(started.Get(), INFINITE) == WAIT_OBJECT_0)
        result = S_OK;
      else
        SetWorker(nullptr, threadId);
    }
  }
  if (FAILED(result)) m_stopEvent.Reset();
  return result;
}

unsigned __stdcall CBaseThread::ThreadProc(void* arg) {
  auto* record = static_cast<ThreadStartRecord*>(arg);
  if (record == nullptr || record->thread == nullptr) {
    delete record;
    return static_cast<unsigned>(-3);
  }
  // Start closes this event once its wait returns, so the worker must not touch record->started
  // again; the record itself stays the worker's to delete.
  SetEvent(record->started);
  CBaseThread* self = record->thread;
  void* param = record->param;
  self->OnThreadBegin(param);
  const DWORD exitCode = self->Run(param);
  self->OnThreadEnd(param);
  delete record;
  return exitCode;
}

void CBaseThread::SetWorker(HANDLE thread, DWORD threadId) {
  CLockGuard guard(&m_workerLock);
  m_thread.Reset(thread);
  m_threadId = threadId;
  // Clearing the worker leaves the generation alone; only a new worker advances it and lifts the
  // refusal of posts.
  if (thread != nullptr) {
    ++m_generation;
    m_stopSignalled = false;
  }
}

DWORD CBaseThread::GetWorkerThreadId() const {
  CLockGuard guard(&m_workerLock);
  return m_threadId;
}

bool CBaseThread::WorkerAlive() const {
  CLockGuard guard(&m_workerLock);
  DWORD exitCode = 0;
  // STILL_ACTIVE is an ordinary exit code (259), so a Run that returned it would look alive for
  // ever.
  return m_thread.IsValid() && GetExitCodeThread(m_thread.Get(), &exitCode) && exitCode == STILL_ACTIVE;
}

bool CBaseThread::IsLiveWorker(ULONG generation) const {
  CLockGuard guard(&m_workerLock);
  // WorkerAlive takes the same lock again, so the lock must be re-entrant.
  return generation == m_generation && WorkerAlive();
}

bool CBaseThread::IsRunning() {
  if (!m_thread.IsValid()) return false;
  if (WorkerAlive()) return true;
  SetWorker(nullptr, 0);
  return false;
}

bool CBaseThread::PostToLiveWorker(UINT message, WPARAM wParam, LPARAM lParam, ULONG* generation) {
  // Held across the check and the post, so the worker cannot be replaced in between and the
  // generation reported belongs to the thread posted to.
  CLockGuard guard(&m_workerLock);
  if (m_stopSignalled || !WorkerAlive()) return false;
  if (generation != nullptr) *generation = m_generation;
  return PostThreadMessageW(m_threadId, message, wParam, lParam) != FALSE;
}

bool CBaseThread::PostToThread(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToLiveWorker(message, wParam, lParam, nullptr);
}

void CBaseThread::SignalStop() {
  {
    CLockGuard guard(&m_workerLock);
    m_stopSignalled = true;
  }
  SetThreadPriority(m_thread.Get(), THREAD_PRIORITY_TIME_CRITICAL);
  SetEvent(m_stopEvent.Get());
}

int CBaseThread::RequestStop() {
  if (!m_thread.IsValid()) return 1;
  if (WorkerAlive()) {
    SignalStop();
    return 0;
  }
  SetWorker(nullptr, 0);
  return 1;
}

int CBaseThread::Stop() {
  if (!IsRunning()) return 1;
  RequestStop();
  // The worker cannot wait for itself to end; the request stands.
  if (GetCurrentThreadId() == m_threadId) return E_ABORT;

  int result = 0;
  // Without a limit this waits for ever, so Run has to notice the stop request.
  if (WaitForSingleObject(m_thread.Get(), StopWaitLimit()) == WAIT_TIMEOUT) {
    TerminateThread(m_thread.Get(), WAIT_TIMEOUT);
    result = WAIT_TIMEOUT;
  }
  SetWorker(nullptr, m_threadId);
  m_stopEvent.Reset();
  return result;
}

LPCWSTR CBaseThread::GetClassTag() { return L"BaseThread"; }

bool CBaseThread::IsStopRequested() {
  // A zero wait only polls, and a manual-reset event stays signalled, so repeated calls keep
  // returning true.
  return m_stopEvent.IsValid() && WaitForSingleObject(m_stopEvent.Get(), 0) == WAIT_OBJECT_0;
}

void CBaseThread::OnThreadBegin(void* param) { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

void CBaseThread::OnThreadEnd(void* param) { CoUninitialize(); }

DWORD CBaseThread::Run(void* param) { return 0; }
