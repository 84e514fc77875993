// Detection of a running client program by its executable's file name.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "install/install_mgr.h"
#include "install_machine.h"

extern char** environ;

TEST(Processes, IsProcessRunningComparesFileNamesIgnoringCase) {
  InstallMachine machine;
  const std::filesystem::path program = machine.root() / "elsewhere" / "Launch.exe";
  std::filesystem::create_directories(program.parent_path());
  std::filesystem::copy_file(IDLE_STANDIN, program);
  char* args[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ), 0);

  // The name is that of the executable, wherever it runs from; the exec may still be under way.
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = COXInstallMgr::IsProcessRunning(L"LAUNCH.EXE");
    if (!seen) Sleep(25);
  }
  EXPECT_TRUE(seen);
  EXPECT_TRUE(COXInstallMgr::IsProcessRunning(L"launch.exe"));
  EXPECT_FALSE(COXInstallMgr::IsProcessRunning(L"Launch"));
  EXPECT_FALSE(COXInstallMgr::IsProcessRunning(L"Corvexa-never-started.exe"));

  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
