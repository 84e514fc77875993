// The winlayer tool's "ps" and "run" commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "child_process.h"
#include "temp_machine.h"

#ifdef WINLAYER_TOOL
namespace {

// Runs the winlayer tool as a child process and checks its output lines and exit status for
// listing and launching programs. The helper reads until the output ends and only then waits, so
// the tool is not waited for while it still has lines to write.
std::vector<std::string> RunTool(const std::vector<std::string>& arguments, int* status) {
  std::vector<std::string> argv{WINLAYER_TOOL};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto tool = ChildProcess::Start(argv);
  std::vector<std::string> lines;
  while (auto line = tool->ReadLine()) lines.push_back(*line);
  *status = tool->Wait();
  return lines;
}

TEST(WinlayerTool, PsFindsAProcessByNameAndRunReportsTheExitCode) {
  TempMachine machine;
  std::string name = "Client-" + std::to_string(getpid()) + ".exe";
  std::filesystem::create_directories(machine.drive_c() / "Apps");
  std::filesystem::copy_file(PROBE, machine.drive_c() / "Apps" / name);
  auto client = ChildProcess::Start({(machine.drive_c() / "Apps" / name).string(), "sleep"});
  ASSERT_EQ(client->ReadLine(), "ready");

  int status = 0;
  // The name is searched for in upper case although the file is spelled Client, so the match has
  // to ignore case.
  auto listed = RunTool({"ps", "CLIENT-" + std::to_string(getpid()) + ".EXE"}, &status);
  EXPECT_EQ(status, 0);
  // One line precedes the match, which is therefore at index 1.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[1].find(std::to_string(client->Pid())), std::string::npos);
  EXPECT_NE(listed[1].find(name), std::string::npos);

  // The 7 handed to the probe must come back twice, as the tool's own status and in its printed
  // line.
  auto ran = RunTool({"run", "C:\\Apps\\" + name, "exit", "7"}, &status);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(ran, std::vector<std::string>{"exit code 7"});
  RunTool({"run", "C:\\Apps\\Missing.exe"}, &status);
  EXPECT_EQ(status, 1);
}

}  // namespace
#endif
