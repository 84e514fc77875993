#include "support/message_thread.h"

#include "support/scoped_handle.h"

namespace {

constexpr const wchar_t* kSyncCallMessageName = L"CMessageThread_SYNC_MESSAGE_CALL";
// How often a waiting synchronous call looks whether its worker still lives.
constexpr DWORD kSyncCallPollMs = 20;

}  // namespace

HRESULT CMessageThread::Start(LPCSTR name, void* param) {
  if (IsRunning()) return S_FALSE;
  // The worker signals this event once its queue exists; the cell stays valid until then.
  ScopedHandle readyOwner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE ready = readyOwner.Get();
  HRESULT result = CBaseThread::Start(name, &ready);
  if (result == S_OK) {
    HANDLE events[2] = {StopEvent(), ready};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) result = E_FAIL;
  }
  return result;
}

int CMessageThread::RequestStop() {
  if (!WorkerAlive()) return CBaseThread::RequestStop();
  // One look at the worker decides: it may end as soon as WM_QUIT arrives, and a second
  // look would then close its handle under a Stop about to wait on it. Posts are refused
  // from here on, so WM_QUIT comes behind every message accepted before. A full queue
  // refuses WM_QUIT too; the worker then quits on its own (Run).
  SignalStop();
  PostThreadMessageW(GetWorkerThreadId(), WM_QUIT, 0, 0);
  return 0;
}

LPCWSTR CMessageThread::GetClassTag() { return L"MessageThread"; }

void CMessageThread::OnThreadBegin(void* param) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Creates the queue. Producers may post the moment it exists, before the ready signal, so
  // the look removes nothing.
  MSG message;
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SignalReady(param);
  m_syncCallMessage = RegisterWindowMessageW(kSyncCallMessageName);
}

void CMessageThread::SignalReady(void* param) {
  auto* ready = static_cast<HANDLE*>(param);
  if (ready != nullptr && *ready != nullptr) SetEvent(*ready);
}

DWORD CMessageThread::Run(void* param) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) continue;
    BOOL handled = FALSE;
    OnMessage(message.message, message.wParam, message.lParam, &handled);
    if (!handled) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // The quit request is taken only once no posted message is left: every message
    // accepted before the stop is still handled. A full queue leaves at least one message
    // to come after a refused WM_QUIT, so this check is reached.
    if (StopSignalled()) PostQuitMessage(0);
  }
  return 0;
}

LRESULT CMessageThread::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  if (message != 0 && message == m_syncCallMessage && wParam != 0) {
    auto* call = reinterpret_cast<SyncCallRecord*>(wParam);
    call->result = OnMessage(call->message, call->wParam, call->lParam, &call->handled);
    SetEvent(call->event);
  }
  return 0;
}

bool CMessageThread::CallOnThread(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The worker cannot wait for itself.
  if (GetCurrentThreadId() == GetWorkerThreadId()) return false;
  ScopedHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done.IsValid()) return false;
  SyncCallRecord call = {done.Get(), message, wParam, lParam, 0, FALSE};
  // The message id is the same wherever it is registered, so the sender need not wait
  // for the worker to have stored it.
  const UINT callMessage = RegisterWindowMessageW(kSyncCallMessageName);
  ULONG worker = 0;
  if (!PostToLiveWorker(callMessage, reinterpret_cast<WPARAM>(&call), 0, &worker)) return false;
  // The owner may stop or restart the worker meanwhile and close its handle, so the call
  // watches which worker lives instead of waiting on that handle. Once the worker that got
  // the call has ended it can no longer touch the record.
  while (WaitForSingleObject(done.Get(), kSyncCallPollMs) != WAIT_OBJECT_0) {
    if (!IsLiveWorker(worker) && WaitForSingleObject(done.Get(), 0) != WAIT_OBJECT_0) return false;
  }
  if (result != nullptr) *result = call.result;
  return true;
}
