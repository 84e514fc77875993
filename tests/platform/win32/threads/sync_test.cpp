// Events, critical sections, local mutexes and the rules of the wait functions.
#include <gtest/gtest.h>

#include <atomic>

#include "win32/api.h"

namespace {

// Checks events, critical sections, mutexes and the wait functions inside one process. Zero or
// short timeouts read a state without blocking the test for long. A successful wait can also
// change that state, by using up an auto-reset event or adding to a mutex's ownership count, so
// the order of the steps matters. Where ownership by another thread is at stake, a small thread
// procedure acts on the object and the test reads the outcome after that thread has ended.
TEST(Events, ManualStaysSetAutoReleasesOneWait) {
  HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(manual);
  CloseHandle(automatic);
}

// The event has no initial value, so the test sets it before it starts the threads. The counter is
// atomic because two threads may raise it.
struct AutoEventWaiters {
  HANDLE event;
  std::atomic<int> woken{0};
};

// Only a real wake-up is counted; a wait that times out ends the thread without touching the
// counter.
DWORD WINAPI WaitOnce(LPVOID parameter) {
  auto* state = static_cast<AutoEventWaiters*>(parameter);
  if (WaitForSingleObject(state->event, 30000) == WAIT_OBJECT_0) ++state->woken;
  return 0;
}

TEST(Events, EachSetOfAnAutoEventWakesOneWaiter) {
  AutoEventWaiters state;
  state.event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE threads[2];
  for (auto& thread : threads) thread = CreateThread(nullptr, 0, WaitOnce, &state, 0, nullptr);
  // Gives both threads time to block. A late one does no harm, since an auto-reset event stays set
  // until one wait takes it.
  Sleep(100);
  SetEvent(state.event);
  // Polls for up to 300 x 10 ms = 3 s for the first wake-up. The extra pause after it would let a
  // wrong second wake-up show.
  for (int i = 0; i < 300 && state.woken < 1; ++i) Sleep(10);
  Sleep(100);
  EXPECT_EQ(state.woken, 1);
  SetEvent(state.event);
  EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(state.woken, 2);
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(state.event);
}

TEST(Waits, AnyAllTimeoutsAndFailures) {
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE b = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE c = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE three[] = {a, b, c};
  EXPECT_EQ(WaitForMultipleObjects(3, three, FALSE, 0), WAIT_OBJECT_0 + 1);  // lowest signalled index
  // The first event is not set, so waiting for all three must time out although two are ready.
  EXPECT_EQ(WaitForMultipleObjects(3, three, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(a);
  EXPECT_EQ(WaitForMultipleObjects(3, three, TRUE, INFINITE), WAIT_OBJECT_0);

  HANDLE withBad[] = {a, reinterpret_cast<HANDLE>(0x9990)};
  EXPECT_EQ(WaitForMultipleObjects(2, withBad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The same handle twice is refused when waiting for all.
  HANDLE twice[] = {a, a};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(0, three, FALSE, 0), WAIT_FAILED);
  // The array holds only three handles, so the count has to be refused before the array is read.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, three, FALSE, 0), WAIT_FAILED);
  // A process handle is signalled only when the process ends.
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 20), static_cast<DWORD>(WAIT_TIMEOUT));
  for (HANDLE h : three) CloseHandle(h);
}

struct Section {
  CRITICAL_SECTION cs;
  // Starts at -1, which is neither TRUE nor FALSE, so a first thread that never stored a result is
  // noticed.
  std::atomic<int> tried{-1};
};

// Leaves again after a successful entry, so the section is free when the test deletes it.
DWORD WINAPI TryFromOtherThread(LPVOID parameter) {
  auto* section = static_cast<Section*>(parameter);
  BOOL entered = TryEnterCriticalSection(&section->cs);
  if (entered) LeaveCriticalSection(&section->cs);
  section->tried = entered;
  return 0;
}

TEST(CriticalSections, RecursiveForTheOwnerClosedToOthers) {
  Section section;
  InitializeCriticalSection(&section.cs);
  EnterCriticalSection(&section.cs);
  EXPECT_TRUE(TryEnterCriticalSection(&section.cs));
  // Entered twice by the owner, so it takes two leaves before the second thread can get in.
  EXPECT_EQ(section.cs.RecursionCount, 2);
  HANDLE thread = CreateThread(nullptr, 0, TryFromOtherThread, &section, 0, nullptr);
  WaitForSingleObject(thread, 30000);
  CloseHandle(thread);
  EXPECT_EQ(section.tried, FALSE);
  LeaveCriticalSection(&section.cs);
  LeaveCriticalSection(&section.cs);
  thread = CreateThread(nullptr, 0, TryFromOtherThread, &section, 0, nullptr);
  WaitForSingleObject(thread, 30000);
  CloseHandle(thread);
  EXPECT_EQ(section.tried, TRUE);
  DeleteCriticalSection(&section.cs);
}

// Returns without releasing the mutex, which leaves it abandoned.
DWORD WINAPI OwnAndExit(LPVOID parameter) {
  WaitForSingleObject(static_cast<HANDLE>(parameter), 0);
  return 0;
}

// The last error belongs to the thread that made the call, so it is handed to the test as the exit
// code.
DWORD WINAPI ReleaseForeign(LPVOID parameter) {
  return ReleaseMutex(static_cast<HANDLE>(parameter)) ? 0 : GetLastError();
}

TEST(LocalMutexes, RecursiveOwnershipAndAbandonment) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owner again: count 2
  HANDLE thread = CreateThread(nullptr, 0, ReleaseForeign, mutex, 0, nullptr);
  WaitForSingleObject(thread, 30000);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_NOT_OWNER));
  CloseHandle(thread);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Creation and the one wait gave a count of 2, which the two releases used up, so a third must
  // fail.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  thread = CreateThread(nullptr, 0, OwnAndExit, mutex, 0, nullptr);
  WaitForSingleObject(thread, 30000);
  CloseHandle(thread);
  EXPECT_EQ(WaitForSingleObject(mutex, 30000), WAIT_ABANDONED);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // abandonment is reported once
  // The abandoned wait granted ownership as well, so two releases are needed.
  ReleaseMutex(mutex);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace
