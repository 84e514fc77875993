// Ending a real process by its executable name in other letter case.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "run_program.h"
#include "support/process_helpers.h"
#include "temp_machine.h"

namespace {

// Waits up to 30 s for the child to end; true when it did.
bool Ended(pid_t pid) {
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(ProcessHelpers, KillProcessByNameIgnoresLetterCase) {
  TempMachine machine;
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>(KILL_TARGET), nullptr};
  ASSERT_EQ(posix_spawn(&pid, KILL_TARGET, nullptr, nullptr, argv, environ), 0);

  EXPECT_TRUE(KillProcessByName(L"no-such-program.exe"));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);  // still running
  EXPECT_TRUE(KillProcessByName(KILL_TARGET_UPPER_NAME));
  EXPECT_TRUE(Ended(pid));
}

}  // namespace
