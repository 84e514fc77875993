// The silent install's free-space rule over the machine's drive table.
#include <gtest/gtest.h>

#include "install/install_mgr.h"
#include "install_machine.h"

namespace {
// The 64-bit type makes each product with it 64-bit, so byte counts for larger drives don't
// overflow int.
const unsigned long long MiB = 1 << 20;

// The text ends inside the [Drives] section, so `drives` must be whole lines of that section, each
// ending in a line feed.
std::string Machine(const std::string& drives) {
  return "[System]\nUILanguage=1033\nIsAdmin=1\n[Drives]\n" + drives;
}

// Adding 32 lowers an ASCII capital, so `letter` must be upper case: 'C', "fixed" and 10 * MiB
// give "C=drive_c,fixed,free=10485760".
std::string Drive(char letter, const char* type, unsigned long long freeBytes) {
  return std::string(1, letter) + "=drive_" + char(letter + 32) + "," + type + ",free=" + std::to_string(freeBytes) +
         "\n";
}

// Creates the host folders that the Drive() lines name, under the machine's root, so the machine
// must exist first. A folder for a letter that the table leaves out does no harm.
class DriveFolders {
 public:
  explicit DriveFolders(const InstallMachine& machine) {
    for (const char* name : {"drive_c", "drive_d", "drive_e", "drive_f"}) {
      std::filesystem::create_directories(machine.root() / name);
    }
  }
};
}  // namespace

TEST(FreeSpace, LargestFixedDriveWinsAndTheLaterOneOnATie) {
  InstallMachine machine(Machine(Drive('C', "fixed", 10 * MiB) + Drive('D', "fixed", 300 * MiB) +
                                 Drive('E', "removable", 900 * MiB) + Drive('F', "fixed", 300 * MiB)));
  DriveFolders folders(machine);
  std::wstring root;
  ASSERT_TRUE(COXInstallMgr::FindLargestFixedDrive(root));
  // D: and F: tie at 300 MiB and the later one wins. E: has 900 MiB but is removable, so it
  // doesn't count.
  EXPECT_EQ(root, L"F:\\");
}

TEST(FreeSpace, NoFixedDriveWithFiftyMegabytesFails) {
  InstallMachine machine(Machine(Drive('C', "fixed", 49 * MiB) + Drive('D', "fixed", 20 * MiB) +
                                 Drive('E', "removable", 900 * MiB)));
  DriveFolders folders(machine);
  std::wstring root;
  EXPECT_FALSE(COXInstallMgr::FindLargestFixedDrive(root));
  // A failed search leaves the caller's string empty, not set to the best drive that was too
  // small.
  EXPECT_TRUE(root.empty());
}

TEST(FreeSpace, AnUnreadableFixedDriveFailsTheFallback) {
  // D:'s host folder would lie inside a file (machine.ini), so its free space cannot be read.
  InstallMachine machine(Machine(Drive('C', "fixed", 900 * MiB) + "D=machine.ini/drive_d,fixed\n"));
  std::filesystem::create_directories(machine.root() / "drive_c");
  std::wstring root;
  // C: alone would qualify with 900 MiB, so the failure shows that one unreadable fixed drive ends
  // the whole search instead of being skipped.
  EXPECT_FALSE(COXInstallMgr::FindLargestFixedDrive(root));
}

TEST(FreeSpace, CheckInstallSpaceKeepsOrMovesTheInstallPath) {
  {
    // Exactly 50 MiB is enough: the chosen path stays on C: although D: has far more room.
    InstallMachine machine(Machine(Drive('C', "fixed", 50 * MiB) + Drive('D', "fixed", 900 * MiB)));
    DriveFolders folders(machine);
    COXInstallMgr mgr;
    mgr.SetInstallPath(L"C:\\Apps");
    ASSERT_TRUE(mgr.CheckInstallSpace());
    EXPECT_EQ(mgr.GetInstallPath(), L"C:\\Apps\\Corvexa\\");
  }
  {
    // One byte below 50 MiB moves the install to D:. The new path starts at that drive's root, so
    // the chosen "Apps" folder is not carried over.
    InstallMachine machine(Machine(Drive('C', "fixed", 50 * MiB - 1) + Drive('D', "fixed", 900 * MiB)));
    DriveFolders folders(machine);
    COXInstallMgr mgr;
    mgr.SetInstallPath(L"C:\\Apps");
    ASSERT_TRUE(mgr.CheckInstallSpace());
    EXPECT_EQ(mgr.GetInstallPath(), L"D:\\Corvexa\\");
  }
}
