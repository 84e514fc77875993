// CreateThread and its relatives over pthreads.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <limits>

#include "core/handles.h"
#include "messages/message_queue.h"
#include "processes/primary_thread.h"
#include "threads/thread_object.h"
#include "threads/thread_priority.h"
#include "win32/errors.h"
#include "win32/threads.h"

namespace winlayer {
namespace {

// What a new thread needs to begin. StartThread owns the record until pthread_create succeeds, and
// ThreadMain afterwards. The shared pointers keep both objects alive even if the creator closes
// its handle at once.
struct StartRecord {
  std::shared_ptr<ThreadInfo> info;
  std::shared_ptr<ThreadObject> object;
  std::function<DWORD()> body;
};

// Attaches the prepared info to the new thread, waits until it may start, and then runs the body.
// A body that leaves through ExitThread never returns here, so that function records the exit code
// itself.
void* ThreadMain(void* argument) {
  std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(argument));
  AdoptThread(record->info);
  if (!record->object->WaitToStart()) return nullptr;  // terminated while held
  // A priority set while the thread was held may only have been stored, so it is applied here,
  // before the body runs.
  ApplyHostPriority(record->info->HostTid(), record->object->Priority());
  DWORD code = record->body();
  CurrentThread().SetExitCode(code);
  return nullptr;
}

// Zero keeps the host's default. Other sizes are raised to the minimum pthreads accepts and
// rounded up to whole pages: with 4096-byte pages, 100000 becomes 102400.
size_t HostStackSize(SIZE_T requested) {
  if (requested == 0) return 0;
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t size = std::max<size_t>(requested, PTHREAD_STACK_MIN);
  return (size + page - 1) / page * page;
}

// Starts the thread and returns its handle (its id in *id), else null with errno set.
HANDLE StartThread(SIZE_T stackSize, DWORD flags, std::function<DWORD()> body, DWORD* id) {
  DWORD tid = NewThreadId();
  auto info = std::make_shared<ThreadInfo>(tid);
  // A suspended start is a suspend count of 1, which holds the thread in WaitToStart.
  auto object = std::make_shared<ThreadObject>(tid, (flags & CREATE_SUSPENDED) ? 1 : 0, false);
  // The two are linked before the thread exists, so neither side is seen without the other.
  object->SetInfo(info);
  info->SetObject(object);
  auto* record = new StartRecord{info, object, std::move(body)};
  if (id) *id = tid;  // known before the thread runs, as a suspended start relies on

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins these threads, so the host must free their resources when they end.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (size_t size = HostStackSize(stackSize)) pthread_attr_setstacksize(&attributes, size);
  pthread_t thread;
  // After success the record belongs to the new thread and may already be gone, so only the local
  // pointers are used from here on.
  int error = pthread_create(&thread, &attributes, ThreadMain, record);
  pthread_attr_destroy(&attributes);
  // No thread took the record, so it is freed here. The error is the return value of
  // pthread_create, which does not set errno itself.
  if (error != 0) {
    delete record;
    errno = error;
    return nullptr;
  }
  return InsertHandle(object);
}

// Only the named levels are accepted; numbers between them are refused.
bool ValidPriority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace winlayer

using namespace winlayer;

// The security attributes are ignored. Any failure to start is reported as
// ERROR_NOT_ENOUGH_MEMORY, whatever errno says.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                           LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE handle = StartThread(dwStackSize, dwCreationFlags,
                              [lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); }, lpThreadId);
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

// Differs from CreateThread in its error report: 0 is returned with errno as StartThread left it,
// and the last error is not set here.
uintptr_t __cdecl _beginthreadex(void*, unsigned stack_size, unsigned(__stdcall* start_address)(void*), void* arglist,
                                 unsigned initflag, unsigned* thrdaddr) {
  if (!start_address) {
    errno = EINVAL;
    return 0;
  }
  HANDLE handle = StartThread(stack_size, initflag,
                              [start_address, arglist] { return static_cast<DWORD>(start_address(arglist)); },
                              thrdaddr);
  return reinterpret_cast<uintptr_t>(handle);
}

void __cdecl _endthreadex(unsigned retval) { ExitThread(retval); }

void WINAPI ExitThread(DWORD dwExitCode) {
  // The code must be stored first, because pthread_exit does not return.
  CurrentThread().SetExitCode(dwExitCode);
  pthread_exit(nullptr);
}

BOOL WINAPI TerminateThread(HANDLE hThread, DWORD dwExitCode) {
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Ending the calling thread goes through ExitThread, which does not come back.
  if (object->Id() == GetCurrentThreadId()) ExitThread(dwExitCode);
  // The cleanup depends on the result of End; the call returns TRUE either way.
  if (object->End(dwExitCode)) {
    if (auto info = object->Info()) {
      info->AbandonOwned();
      if (auto queue = info->Queue()) queue->Close();  // no more posts to an ended thread
      info->RequestTermination();
    }
  }
  return TRUE;
}

DWORD WINAPI ResumeThread(HANDLE hThread) {
  // A primary thread handle refers to a different object type, so it is tried before the ordinary
  // lookup.
  if (auto primary = ReferenceHandleAs<PrimaryThreadObject>(hThread)) return primary->Resume();
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  // A thread that suspended itself is counted in its info, not in the object. The count is read
  // before ResumeSelf because the caller expects the previous value.
  if (auto info = object->Info(); info && info->SelfSuspendCount() > 0) {
    DWORD previous = static_cast<DWORD>(info->SelfSuspendCount());
    info->ResumeSelf();
    return previous;
  }
  return object->Resume();
}

// Covers two cases: a thread suspending itself, and a thread that has not started yet. Others fail
// with ERROR_NOT_SUPPORTED.
DWORD WINAPI SuspendThread(HANDLE hThread) {
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  if (object->Id() == GetCurrentThreadId()) {
    CurrentThread().SuspendSelf();
    // Termination may have been requested while the thread was suspended, so this is checked
    // before returning to its code.
    TerminationPoint();
    return 0;
  }
  DWORD previous = object->SuspendBeforeStart();
  if (previous == static_cast<DWORD>(-1)) SetLastError(ERROR_NOT_SUPPORTED);
  return previous;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  if (!lpExitCode) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (auto primary = ReferenceHandleAs<PrimaryThreadObject>(hThread)) {
    *lpExitCode = primary->ExitCode();
    return TRUE;
  }
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *lpExitCode = object->ExitCode();
  return TRUE;
}

BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!ValidPriority(nPriority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  object->SetPriority(nPriority);
  // A host id of 0 means there is nothing to apply to yet, and ThreadMain uses the stored value
  // later. An ended thread is skipped because the host may give its id to another thread.
  if (auto info = object->Info(); info && info->HostTid() != 0 && !object->Ended())
    ApplyHostPriority(info->HostTid(), nPriority);
  return TRUE;
}

int WINAPI GetThreadPriority(HANDLE hThread) {
  auto object = ThreadObjectOf(hThread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return object->Priority();
}

DWORD WINAPI GetCurrentThreadId() { return CurrentThread().Id(); }

DWORD WINAPI GetThreadId(HANDLE Thread) {
  if (auto primary = ReferenceHandleAs<PrimaryThreadObject>(Thread)) return primary->Id();
  auto object = ThreadObjectOf(Thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->Id();
}

// A fixed pseudo handle that stands for whichever thread uses it, so handing it to another thread
// does not name this one.
HANDLE WINAPI GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

// Checks for termination before and after the wait, so a request made meanwhile takes effect
// before the caller goes on. Zero only gives up the processor.
void WINAPI Sleep(DWORD dwMilliseconds) {
  TerminationPoint();
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  CurrentThread().SleepFor(dwMilliseconds);
  TerminationPoint();
}

// Always returns TRUE, since sched_yield does not tell whether another thread ran.
BOOL WINAPI SwitchToThread() {
  sched_yield();
  return TRUE;
}
