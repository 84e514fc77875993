// The winlayer tool's "reg" and "path" commands, run as a person would run them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "temp_machine.h"

namespace {

struct ToolRun {
  int status;
  std::string out;
};

// Single quotes protect the backslashes and blanks of registry keys from the shell.
ToolRun Tool(const std::string& arguments) {
  std::string command = std::string("'") + WINLAYER_TOOL + "' " + arguments + " 2>/dev/null";
  ToolRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> chunk{};
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.out.append(chunk.data(), n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string HiveText(const TempMachine& machine) {
  std::ifstream in(machine.root() / "registry" / "HKLM.reg");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(WinlayerRegTool, AddQueryAndDeleteInTheProgramsView) {
  TempMachine machine;
  const std::string key = "'HKLM\\Software\\Corvexa Test'";
  EXPECT_EQ(Tool("reg add " + key + " /v Name /d 科维萨 /f").status, 0);
  EXPECT_EQ(Tool("reg add " + key + " /v Count /t REG_DWORD /d 42 /f").status, 0);

  ToolRun all = Tool("reg query " + key);
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("HKEY_LOCAL_MACHINE\\Software\\Corvexa Test"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Name    REG_SZ    科维萨"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Count    REG_DWORD    0x2a"), std::string::npos) << all.out;

  // Programs of the layer see the 32-bit view, kept under WOW6432Node; the native view lacks the key.
  EXPECT_NE(HiveText(machine).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Corvexa Test]"), std::string::npos);
  EXPECT_EQ(Tool("reg query " + key + " /reg:64").status, 1);

  EXPECT_EQ(Tool("reg delete " + key + " /v Name /f").status, 0);
  EXPECT_EQ(Tool("reg query " + key + " /v Name").status, 1);
  EXPECT_EQ(Tool("reg query " + key + " /v Count").status, 0);
  EXPECT_EQ(Tool("reg delete " + key + " /f").status, 0);
  EXPECT_EQ(Tool("reg query " + key).status, 1);
}

// A hive edited by hand may name a key with empty parts (two backslashes in a row, one at
// the end); they count for nothing, as in the registry functions, so a recursive query ends.
TEST(WinlayerRegTool, RecursiveQueryOfAHiveWithEmptyKeyNamePartsEnds) {
  TempMachine machine;
  std::filesystem::create_directories(machine.root() / "registry");
  std::ofstream(machine.root() / "registry" / "HKCU.reg")
      << "Windows Registry Editor Version 5.00\n\n"
         "[HKEY_CURRENT_USER\\Software\\Hand\\\\Made]\n\"Name\"=\"first\"\n\n"
         "[HKEY_CURRENT_USER\\Software\\Hand\\]\n\"Top\"=dword:00000007\n";

  ToolRun all = Tool("reg query 'HKCU\\Software\\Hand' /s");
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find("Top    REG_DWORD    0x7"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("HKEY_CURRENT_USER\\Software\\Hand\\Made\n    Name    REG_SZ    first"), std::string::npos)
      << all.out;
  EXPECT_EQ(Tool("reg query 'HKCU\\Software\\Hand\\Made' /v Name").status, 0);
}

TEST(WinlayerPathTool, MapsWindowsPathsToHostPathsAndBack) {
  TempMachine machine;
  ToolRun host = Tool("path 'c:\\USERS'");
  EXPECT_EQ(host.status, 0);
  EXPECT_EQ(host.out, (machine.drive_c() / "Users").string() + "\n");
  ToolRun windows = Tool("path '" + (machine.drive_c() / "Users").string() + "'");
  EXPECT_EQ(windows.out, "C:\\Users\n");
}
