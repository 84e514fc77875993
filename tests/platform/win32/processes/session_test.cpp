// Logon sessions from WINLAYER_SESSION_ID, through the layer and through libkernel32.so.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Starts probe programs with chosen WINLAYER_SESSION_ID values and checks the session number that
// comes back, either asked for from outside by process id or printed by the started program. One
// test calls the lookup linked into the test itself, the next fetches the same function from the
// shared library, and the last is built only when KERNEL32_LOOKUP is defined.
TEST(Sessions, ProcessesReportTheSessionTheyWereStartedIn) {
  TempMachine machine;
  auto other = ChildProcess::Start({PROBE, "sleep"}, {"WINLAYER_SESSION_ID=7"});
  // The line shows that the probe is up before its id is looked up.
  ASSERT_EQ(other->ReadLine(), "ready");
  DWORD session = 0;
  ASSERT_TRUE(ProcessIdToSessionId(static_cast<DWORD>(other->Pid()), &session));
  EXPECT_EQ(session, 7u);

  auto plain = ChildProcess::Start({PROBE, "session"}, {"WINLAYER_SESSION_ID="});
  EXPECT_EQ(plain->ReadLine(), "1");  // no usable id: session 1
  auto inherited = ChildProcess::Start({PROBE, "session"}, {"WINLAYER_SESSION_ID=3"});
  EXPECT_EQ(inherited->ReadLine(), "3");

  // An id that no process is expected to have must give an error, not a default session.
  EXPECT_FALSE(ProcessIdToSessionId(0x3FFFFFF0, &session));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Sessions, Kernel32LibraryExportsTheLookup) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are reached through
  // this handle.
  void* library = dlopen(KERNEL32_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using SessionFunction = BOOL (*)(DWORD, DWORD*);
  auto function = reinterpret_cast<SessionFunction>(dlsym(library, "ProcessIdToSessionId"));
  ASSERT_NE(function, nullptr);
  auto other = ChildProcess::Start({PROBE, "sleep"}, {"WINLAYER_SESSION_ID=9"});
  ASSERT_EQ(other->ReadLine(), "ready");
  DWORD session = 0;
  EXPECT_TRUE(function(static_cast<DWORD>(other->Pid()), &session));
  EXPECT_EQ(session, 9u);
  EXPECT_EQ(dlsym(library, "_ZN8winlayer17SessionOfProcessEiPj"), nullptr);  // the layer inside stays private
  dlclose(library);
}

#ifdef KERNEL32_LOOKUP
TEST(Sessions, QLibraryFindsKernel32BesideAProgramWithOriginRpath) {
  auto lookup = ChildProcess::Start({KERNEL32_LOOKUP}, {"WINLAYER_SESSION_ID=4"});
  EXPECT_EQ(lookup->ReadLine(), "4");
  EXPECT_EQ(lookup->Wait(), 0);
}
#endif

}  // namespace
