/*
 * Translates between Windows paths and host paths in both directions, on drives set up by a
 * TempMachine. Parsing and formatting are checked as a pair, since the normal form shows only
 * after both.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include "temp_machine.h"

namespace fs = std::filesystem;

TEST(Paths, ExistingComponentsMatchWithoutRegardToCase) {
  TempMachine machine;
  fs::create_directories(machine.drive_c() / "Users/Me/AppData");
  // Users, Me and AppData take their spelling from the disk; New and file.TXT don't exist yet and
  // keep the caller's.
  auto host = winlayer::HostPath(L"c:\\USERS\\me\\appdata\\New\\file.TXT");
  ASSERT_TRUE(host);
  EXPECT_EQ(*host, machine.drive_c() / "Users/Me/AppData/New/file.TXT");
}

TEST(Paths, NormalisesLikeGetFullPathName) {
  TempMachine machine;
  struct Case {
    const wchar_t* input;
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\a\\\\b\\", L"C:\\a\\b"},
      {L"C:\\a\\.\\b\\..\\c", L"C:\\a\\c"},
      {L"C:\\..\\..\\a", L"C:\\a"},
      {L"\\\\?\\C:\\a/b", L"C:\\a\\b"},
      {L"C:", L"C:\\"},
  };
  for (const auto& c : cases) {
    auto parsed = winlayer::ParseWindowsPath(c.input);
    ASSERT_TRUE(parsed) << c.input;
    EXPECT_EQ(winlayer::FormatWindowsPath(*parsed), c.expected) << c.input;
  }
}

TEST(Paths, UnknownDriveAndUncPathsDoNotExist) {
  TempMachine machine;
  EXPECT_FALSE(winlayer::HostPath(L"Q:\\x"));
  EXPECT_FALSE(winlayer::HostPath(L"\\\\server\\share\\x"));
}

TEST(Paths, HostPathMapsBackThroughTheLongestDrive) {
  // Z covers the whole host, so the folder of C lies inside Z too; the deeper root wins.
  TempMachine machine("[Drives]\nC=drive_c,fixed\nD=/tmp,fixed\nZ=/,remote\n");
  auto windows = winlayer::WindowsPath(machine.drive_c() / "Program Files" / "x.exe");
  ASSERT_TRUE(windows);
  EXPECT_EQ(*windows, L"C:\\Program Files\\x.exe");
  EXPECT_EQ(*winlayer::WindowsPath("/usr/bin/env"), L"Z:\\usr\\bin\\env");
}
