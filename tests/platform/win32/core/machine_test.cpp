/*
 * Checks how the text of machine.ini becomes the simulated Windows machine: version, language,
 * drives and clock. Some tests set up a TempMachine and then read the current machine, the clock
 * functions or the folders on disk. Others pass text to ParseMachineIni and look at the Machine it
 * returns. The last one builds its root by hand, and there the environment variable has to be set
 * before ReloadMachine is called.
 */
#include "core/machine.h"

#include <gtest/gtest.h>

#include <optional>

#include "temp_machine.h"
#include "win32/files.h"

TEST(Machine, CreatesDefaultsOnFirstUse) {
  TempMachine machine;
  EXPECT_TRUE(std::filesystem::exists(machine.root() / "machine.ini"));
  const auto& m = winlayer::CurrentMachine();
  EXPECT_EQ(m.major, 10u);
  EXPECT_TRUE(m.x64);
  ASSERT_NE(m.FindDrive(L'c'), nullptr);
  EXPECT_EQ(m.FindDrive(L'C')->host, machine.drive_c());
  EXPECT_TRUE(std::filesystem::is_directory(machine.drive_c()));
}

TEST(Machine, ReadsSettingsAndDerivesTheCodePage) {
  // Version splits at the dots into major 6, minor 1 and build 7601, and the text after the
  // semicolon is dropped.
  TempMachine machine(
      "[System]\nVersion=6.1.7601 ; Windows 7\nArchitecture=x86\nUILanguage=2052\nUserName=李雷\nIsAdmin=0\n"
      "[Drives]\nC=drive_c,fixed,free=52428800\nE=usb,removable\n");
  const auto& m = winlayer::CurrentMachine();
  EXPECT_EQ(m.major, 6u);
  EXPECT_EQ(m.minor, 1u);
  EXPECT_EQ(m.build, 7601u);
  EXPECT_FALSE(m.x64);
  EXPECT_EQ(m.uiLanguage, 2052);
  // The code page is not in the settings; it follows from UILanguage: 2052 gives 936, and 1033 in
  // a later test gives 1252.
  EXPECT_EQ(m.ansiCodePage, 936u);
  EXPECT_EQ(m.userName, L"李雷");
  EXPECT_FALSE(m.isAdmin);
  EXPECT_EQ(*m.FindDrive(L'C')->free, 52428800u);
  // 2 is the value of DRIVE_REMOVABLE.
  EXPECT_EQ(m.FindDrive(L'E')->type, 2u);
}

TEST(Machine, ClockOverrideFixesLocalTimeAndTickOffset) {
  TempMachine machine("[Clock]\nLocalTime=2024-01-05 23:30:00\nUtcOffset=0\nTickOffset=2147483648\n");
  int64_t local = winlayer::NowLocalMilliseconds();
  // Milliseconds since 1970, with the local time counted as if it were UTC.
  int64_t expected = 1704497400000LL;  // 2024-01-05 23:30:00
  EXPECT_GE(local, expected);
  // The clock runs on from the given time, so the test allows it a minute.
  EXPECT_LT(local, expected + 60000);
  // The offset is 2^31, where a tick count held in a signed 32-bit number turns negative.
  EXPECT_GE(winlayer::TickCount64(), 2147483648ULL);
}

// A LocalTime that is no date and time of day (hours past 23, day 31 of February, numbers
// beyond any range) is ignored: the clock keeps running from the host's time.
TEST(Machine, AnImpossibleLocalTimeLeavesTheClockFree) {
  // Month 13 and a fraction of four digits are refused as well.
  for (const char* text : {"2024-01-05 99999999:00:00", "2024-02-31 10:00:00", "2024-01-05 10:61:00",
                           "99999-01-05 10:00:00", "2024-13-05", "2024-01-05 10:00:00.5000"}) {
    const winlayer::Machine m = winlayer::ParseMachineIni(std::string("[Clock]\nLocalTime=") + text + "\n", "/m");
    EXPECT_FALSE(m.fixedLocalMs) << text;
  }
  // A fraction of three digits is taken as milliseconds: .250 adds 250 to 1704497400000.
  EXPECT_EQ(winlayer::ParseMachineIni("[Clock]\nLocalTime=2024-01-05 23:30:00.250\n", "/m").fixedLocalMs,
            1704497400250LL);
}

// A drive's size takes KiB, MiB and GiB (any case) or plain bytes; anything else leaves the
// drive without a size.
TEST(Machine, DriveSizesTakeBinaryUnits) {
  // 300MiB is 300 * 2^20 = 314572800 bytes. MB is not accepted as a unit, and a bare unit or a
  // sign gives no size. The last two values don't fit in 64 bits; 18446744073709551616 is exactly
  // 2^64. "0" is a size of zero, which differs from having none.
  const struct {
    const char* text;
    std::optional<uint64_t> size;
  } cases[] = {{"300MiB", 300ull << 20}, {"64kib", 64ull << 10}, {"2GiB", 2ull << 30}, {"12345", 12345u},
               {"0", 0u}, {"300MB", std::nullopt}, {"MiB", std::nullopt}, {"-5", std::nullopt},
               {"99999999999GiB", std::nullopt}, {"18446744073709551616", std::nullopt}};
  for (const auto& c : cases) {
    const winlayer::Machine m =
        winlayer::ParseMachineIni(std::string("[Drives]\nD=drive_d,fixed,size=") + c.text + ",free=7\n", "/m");
    ASSERT_NE(m.FindDrive(L'D'), nullptr) << c.text;
    EXPECT_EQ(m.FindDrive(L'D')->size, c.size) << c.text;
    // free comes after size in the line, so this shows that a bad size spoils neither the later
    // option nor the drive type.
    EXPECT_EQ(m.FindDrive(L'D')->free, 7u) << c.text;
    EXPECT_EQ(m.FindDrive(L'D')->type, static_cast<UINT>(DRIVE_FIXED)) << c.text;
  }
}

TEST(Machine, APartialMachineIniKeepsTheDefaultDrives) {
  TempMachine machine("[System]\nUILanguage=1033\n");
  const auto& m = winlayer::CurrentMachine();
  ASSERT_NE(m.FindDrive(L'C'), nullptr);
  EXPECT_EQ(m.FindDrive(L'C')->host, machine.drive_c());
  EXPECT_EQ(m.ansiCodePage, 1252u);
}

TEST(Machine, AnExistingEmptySystemDriveGetsTheWindowsFolders) {
  char pattern[] = "/tmp/winlayer-test-XXXXXX";
  std::filesystem::path root = mkdtemp(pattern);
  // The drive folder must exist and be empty before loading, so the test makes it itself.
  std::filesystem::create_directories(root / "drive_c");
  setenv("WINLAYER_ROOT", root.c_str(), 1);
  winlayer::ReloadMachine();
  EXPECT_TRUE(std::filesystem::is_directory(root / "drive_c" / "Windows"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "drive_c" / "ProgramData"));
  std::filesystem::remove_all(root);
}
