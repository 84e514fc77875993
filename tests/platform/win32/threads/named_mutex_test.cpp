// Named mutexes between real processes of one machine root.
#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Checks named mutexes across processes and threads. Helper starts a second program in a given
// mode, and RunHelper runs one to its end and returns the line it printed, which the tests compare
// with their own calls on the same name. Helpers in a hold mode sleep until killed, so a test
// reads their first line before going on: it shows that the mutex exists by then. Each test sets
// up its TempMachine before it starts a helper or touches a name.
std::unique_ptr<ChildProcess> Helper(const std::string& mode, const std::string& name) {
  return ChildProcess::Start({THREADS_HELPER, mode, name});
}

// Only for modes that end by themselves: a hold mode prints its line and then sleeps forever, so
// the wait for its exit would not finish. A helper that prints nothing gives a marker that matches
// no expected line.
std::string RunHelper(const std::string& mode, const std::string& name) {
  auto child = Helper(mode, name);
  auto line = child->ReadLine();
  child->Wait();
  return line.value_or("<no output>");
}

// In the helper's answers 183 is ERROR_ALREADY_EXISTS and 258 is WAIT_TIMEOUT, so "183 258" means
// the name was found but the mutex was taken. The name with the Global prefix and the one without
// it reach the same mutex.
TEST(NamedMutexes, RefusedToASecondProcessAndAbandonedWhenTheOwnerIsKilled) {
  TempMachine machine;
  auto owner = Helper("hold-mutex", "Global\\Setup{1}");
  ASSERT_EQ(owner->ReadLine(), "owned 0");

  // Another process sees the name and cannot take the mutex; so does this one.
  EXPECT_EQ(RunHelper("try-mutex", "Setup{1}"), "183 258");
  // The request for initial ownership has no effect on an existing mutex: the call returns a
  // handle, but the release below fails with ERROR_NOT_OWNER.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Setup{1}");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  owner->Kill();
  owner->Wait();
  // An abandoned result still grants ownership, so this wait counts as the first of two.
  EXPECT_EQ(WaitForSingleObject(mutex, 30000), WAIT_ABANDONED);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // recursive, no longer abandoned
  EXPECT_EQ(RunHelper("try-mutex", "Setup{1}"), "183 258");
  // Two successful waits need two releases; only then can another process take the mutex.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(RunHelper("try-mutex", "Setup{1}"), "183 0");
  CloseHandle(mutex);
}

// The hold-handle process has a handle but never owns the mutex, so it does not affect who can
// take it. The first try fails because this process is the owner, and the second succeeds after
// the release.
TEST(NamedMutexes, WaiterInThisProcessTakesItWhenTheOwnerReleases) {
  TempMachine machine;
  HANDLE mine = CreateMutexW(nullptr, TRUE, L"Handover");
  auto other = Helper("hold-handle", "Handover");
  ASSERT_EQ(other->ReadLine(), "ready");
  EXPECT_EQ(RunHelper("try-mutex", "Handover"), "183 258");
  EXPECT_TRUE(ReleaseMutex(mine));
  EXPECT_EQ(RunHelper("try-mutex", "Handover"), "183 0");
  CloseHandle(mine);
}

TEST(NamedMutexes, NameExistsWhileSomeLiveProcessHoldsAHandle) {
  TempMachine machine;
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"QtLockedFile mutex /tmp/x-lockfile"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  auto holder = Helper("hold-handle", "QtLockedFile mutex /tmp/x-lockfile");
  ASSERT_EQ(holder->ReadLine(), "ready");
  EXPECT_EQ(RunHelper("open-mutex", "QtLockedFile mutex /tmp/x-lockfile"), "opened");
  HANDLE opened = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, L"QtLockedFile mutex /tmp/x-lockfile");
  ASSERT_NE(opened, nullptr);
  // This handle must be closed before the holder is killed, or this process would itself keep the
  // name alive and the lookups below would succeed.
  CloseHandle(opened);
  EXPECT_NE(RunHelper("open-mutex", "qtlockedfile mutex /tmp/x-lockfile"), "opened");  // names are case-sensitive

  holder->Kill();
  holder->Wait();
  EXPECT_EQ(RunHelper("open-mutex", "QtLockedFile mutex /tmp/x-lockfile"), "error 2");
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"QtLockedFile mutex /tmp/x-lockfile"), nullptr);

  // A fresh creation after the name died is a new, unowned mutex.
  HANDLE fresh = CreateMutexW(nullptr, FALSE, L"QtLockedFile mutex /tmp/x-lockfile");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
  ReleaseMutex(fresh);
  CloseHandle(fresh);
  // Closing the last handle removed the name again.
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"QtLockedFile mutex /tmp/x-lockfile"), nullptr);
}

// The event is set only once the mutex is owned. The short sleep then gives the test time to open
// the name and see it as taken before the thread ends.
DWORD WINAPI OwnNamedAndExit(LPVOID owned) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, L"ThreadOwned");
  CloseHandle(mutex);  // ownership stays with the thread until it ends
  SetEvent(static_cast<HANDLE>(owned));
  Sleep(100);
  return 0;
}

TEST(NamedMutexes, AbandonedWhenTheOwningThreadEnds) {
  TempMachine machine;
  HANDLE owned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, OwnNamedAndExit, owned, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(owned, 30000), WAIT_OBJECT_0);
  // The test needs its own handle before the thread ends, as this is what keeps the mutex in
  // existence to be reported as abandoned.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"ThreadOwned");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  WaitForSingleObject(thread, 30000);
  CloseHandle(owned);
  CloseHandle(thread);
  EXPECT_EQ(WaitForSingleObject(mutex, 30000), WAIT_ABANDONED);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST(NamedMutexes, WaitAllTakesEveryMutexOrNone) {
  TempMachine machine;
  auto holder = Helper("hold-mutex", "reader1");
  ASSERT_EQ(holder->ReadLine(), "owned 0");
  HANDLE readers[] = {CreateMutexW(nullptr, FALSE, L"reader0"), CreateMutexW(nullptr, FALSE, L"reader1")};
  EXPECT_EQ(WaitForMultipleObjects(2, readers, TRUE, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(RunHelper("try-mutex", "reader0"), "183 0");  // reader0 was not taken
  holder->Kill();
  holder->Wait();
  // One abandoned mutex is enough for the abandoned result, yet the wait takes both, so the helper
  // then finds reader0 taken and both are released below.
  EXPECT_EQ(WaitForMultipleObjects(2, readers, TRUE, 30000), WAIT_ABANDONED_0);
  EXPECT_EQ(RunHelper("try-mutex", "reader0"), "183 258");
  for (HANDLE reader : readers) {
    ReleaseMutex(reader);
    CloseHandle(reader);
  }
}

// A backslash after an unknown prefix makes the name a path that does not exist. A null name is
// refused here because there is nothing to look up.
TEST(NamedMutexes, InvalidNames) {
  TempMachine machine;
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"a\\b"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
