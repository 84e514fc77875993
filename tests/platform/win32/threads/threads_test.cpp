// Thread start, exit codes, ids, priorities and termination.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "win32/api.h"

namespace {

// Checks the life of a thread, from a suspended start to its exit code or termination, together
// with ids, priorities and bad handles. The thread procedures differ in how they end and in the
// code they give, so a test can tell which way a thread ended. A test and its thread share a Flags
// object: the thread sets started and unwound, and the test creates release beforehand if the body
// waits on it. That object lives on the test's stack, so the thread must be done with it before it
// goes out of scope.
DWORD WINAPI ReturnParameter(LPVOID parameter) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)); }

struct Flags {
  std::atomic<bool> started{false};
  std::atomic<bool> unwound{false};
  HANDLE release = nullptr;
};

// The destructor runs on a normal return and also when the stack is unwound by force, so the flag
// shows that the thread really left its function.
struct SetOnUnwind {
  std::atomic<bool>* flag;
  ~SetOnUnwind() { *flag = true; }
};

// The guard is built before started is set, so once a test sees started, an unwinding of this
// function will be recorded. The code 7 appears only if the thread was let go through release.
DWORD WINAPI WaitForRelease(LPVOID parameter) {
  auto* flags = static_cast<Flags*>(parameter);
  SetOnUnwind guard{&flags->unwound};
  flags->started = true;
  WaitForSingleObject(flags->release, INFINITE);
  return 7;
}

// Nothing signals this sleep, so only termination ends it.
DWORD WINAPI SleepForever(LPVOID parameter) {
  auto* flags = static_cast<Flags*>(parameter);
  SetOnUnwind guard{&flags->unwound};
  flags->started = true;
  Sleep(INFINITE);
  return 0;
}

DWORD WINAPI ExitEarly(LPVOID) {
  ExitThread(42);
}

// The exit code comes from the call, so a result of 0 instead of 43 would show that the call had
// returned.
unsigned __stdcall EndThreadEx(void*) {
  _endthreadex(43);
  return 0;
}

// Gives up after 3000 x 10 ms = 30 s without reporting it, so callers check the flag themselves
// afterwards.
void WaitUntil(const std::atomic<bool>& flag) {
  for (int i = 0; i < 3000 && !flag; ++i) Sleep(10);
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  Flags flags;
  flags.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitForRelease, &flags, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(thread), id);
  Sleep(100);
  EXPECT_FALSE(flags.started);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  // A thread that has not run yet also counts as active.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));

  // The result is the suspend count before the call; 1 means that the thread now runs.
  EXPECT_EQ(ResumeThread(thread), 1u);
  WaitUntil(flags.started);
  EXPECT_TRUE(flags.started);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  SetEvent(flags.release);
  EXPECT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
  CloseHandle(flags.release);
}

TEST(Threads, ExitCodesFromReturnExitThreadAndEndThreadEx) {
  // The number 5 travels inside the pointer value, which is never dereferenced.
  HANDLE returned = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(uintptr_t{5}), 0, nullptr);
  HANDLE exited = CreateThread(nullptr, 64 * 1024, ExitEarly, nullptr, 0, nullptr);
  unsigned runtimeId = 0;
  // The runtime returns the handle as an integer, and the caller has to close it like one from
  // CreateThread.
  auto ended = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EndThreadEx, nullptr, 0, &runtimeId));
  HANDLE all[] = {returned, exited, ended};
  ASSERT_EQ(WaitForMultipleObjects(3, all, TRUE, 30000), WAIT_OBJECT_0);
  DWORD codes[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(GetExitCodeThread(all[i], &codes[i]));
  EXPECT_EQ(codes[0], 5u);
  EXPECT_EQ(codes[1], 42u);
  EXPECT_EQ(codes[2], 43u);
  EXPECT_EQ(GetThreadId(ended), runtimeId);
  for (HANDLE h : all) CloseHandle(h);
}

DWORD WINAPI ReportId(LPVOID parameter) {
  auto* ids = static_cast<DWORD*>(parameter);
  ids[0] = GetCurrentThreadId();
  ids[1] = GetCurrentThreadId();
  return 0;
}

TEST(Threads, IdsAreStablePerThreadAndDistinct) {
  DWORD mainId = GetCurrentThreadId();
  EXPECT_NE(mainId, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mainId);
  // Starts with the main thread's id, so a new thread may not repeat that one either. Handles are
  // closed within the loop, so an id must stay distinct even after its thread is gone.
  std::set<DWORD> seen{mainId};
  for (int i = 0; i < 8; ++i) {
    DWORD ids[2] = {};
    DWORD created = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReportId, ids, 0, &created);
    ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(ids[0], created);
    EXPECT_EQ(ids[1], created);
    EXPECT_TRUE(seen.insert(created).second) << "id reused: " << created;
    CloseHandle(thread);
  }
}

TEST(Threads, PriorityIsStoredAndValidated) {
  Flags flags;
  flags.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForRelease, &flags, 0, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_TIME_CRITICAL);
  // The level 3 lies between THREAD_PRIORITY_HIGHEST, 2, and THREAD_PRIORITY_TIME_CRITICAL, 15,
  // and is not a defined one.
  EXPECT_FALSE(SetThreadPriority(thread, 3));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  SetEvent(flags.release);
  WaitForSingleObject(thread, 30000);
  CloseHandle(thread);
  CloseHandle(flags.release);
}

TEST(Threads, TerminateSignalsTheHandleAndStopsABlockedThread) {
  // Covers two kinds of blocking: a wait on a handle and a plain sleep.
  for (auto body : {WaitForRelease, SleepForever}) {
    Flags flags;
    flags.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, body, &flags, 0, nullptr);
    WaitUntil(flags.started);
    ASSERT_TRUE(flags.started);
    // The code 258 differs from the 7 and 0 that the two bodies return, so it can only come from
    // this call.
    ASSERT_TRUE(TerminateThread(thread, 258));
    // The zero timeout demands that the handle is signalled as soon as the call returns, even if
    // the host thread is still unwinding.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 258u);
    // This wait also protects flags, a local of the loop that the guard still writes to.
    WaitUntil(flags.unwound);  // the host thread left its blocking call and unwound
    EXPECT_TRUE(flags.unwound);
    CloseHandle(thread);
    CloseHandle(flags.release);
  }
}

TEST(Threads, TerminatedBeforeStartNeverRuns) {
  Flags flags;
  HANDLE thread = CreateThread(nullptr, 0, SleepForever, &flags, CREATE_SUSPENDED, nullptr);
  ASSERT_TRUE(TerminateThread(thread, 9));
  // The suspend count is still 1 after termination, but resuming must not start the body. The
  // pause that follows would let a wrong start show.
  EXPECT_EQ(ResumeThread(thread), 1u);
  Sleep(100);
  EXPECT_FALSE(flags.started);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 9u);
  CloseHandle(thread);
}

TEST(Threads, BadHandlesFail) {
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(reinterpret_cast<HANDLE>(0x7777), &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Failure is -1 and not 0, because 0 is a valid earlier suspend count.
  EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
  EXPECT_EQ(GetExitCodeThread(GetCurrentThread(), &code), TRUE);
  EXPECT_EQ(code, STILL_ACTIVE);
}

}  // namespace
