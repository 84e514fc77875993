// A held folder cannot be swapped by another process while the setup works inside it, and
// a link is recognised as a link, never held through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "install_machine.h"
#include "support/folder_helpers.h"
#include "support/held_folder.h"
#include "swap_attempts.h"

namespace fs = std::filesystem;

TEST(HeldFolder, AnotherProcessCannotDeleteOrRenameItWhileHeld) {
  InstallMachine machine;
  fs::create_directories(machine.Host(L"C:\\held"));
  {
    const HeldFolder held(L"C:\\held");
    ASSERT_EQ(held.GetState(), HeldFolder::Folder);
    // Writing into it stays possible; removing or renaming it is not.
    EXPECT_EQ(SwapAttempts("C:\\held"), "write 0 delete 32 rename 32");
  }
  EXPECT_EQ(SwapAttempts("C:\\held"), "write 0 delete 0 rename 2");
}

TEST(HeldFolder, StatesOfWhatIsFound) {
  InstallMachine machine;
  const fs::path driveC = machine.Host(L"C:\\");
  fs::create_directories(driveC / "outside");
  std::ofstream(driveC / "file.txt") << "x";
  fs::create_directory_symlink(driveC / "outside", driveC / "folder-link");
  fs::create_symlink(driveC / "file.txt", driveC / "file-link");
  EXPECT_EQ(HeldFolder(L"C:\\outside").GetState(), HeldFolder::Folder);
  EXPECT_EQ(HeldFolder(L"C:\\missing").GetState(), HeldFolder::Missing);
  EXPECT_EQ(HeldFolder(L"C:\\file.txt").GetState(), HeldFolder::NotFolder);
  EXPECT_EQ(HeldFolder(L"C:\\folder-link").GetState(), HeldFolder::Link);
  EXPECT_EQ(HeldFolder(L"C:\\file-link").GetState(), HeldFolder::Link);
  // A folder reached through a link at a parent is no folder of that path either.
  fs::create_directories(driveC / "elsewhere" / "inner");
  fs::create_directory_symlink(driveC / "elsewhere", driveC / "parent-link");
  EXPECT_EQ(HeldFolder(L"C:\\parent-link\\inner").GetState(), HeldFolder::Link);
  EXPECT_EQ(HeldFolder(L"C:\\ELSEWHERE\\inner\\").GetState(), HeldFolder::Folder);
  // Holding a link never holds what it points to.
  const HeldFolder link(L"C:\\folder-link");
  EXPECT_EQ(SwapAttempts("C:\\outside"), "write 0 delete 0 rename 2");
}

// A folder tree with links at a nested folder and a file, the folder given being one too:
// the links go as links, their targets stay whole.
TEST(HeldFolder, DeleteFolderRemovesLinksInsideTheTreeAsLinks) {
  InstallMachine machine;
  const fs::path driveC = machine.Host(L"C:\\");
  fs::create_directories(driveC / "outside" / "deep");
  std::ofstream(driveC / "outside" / "deep" / "keep.dll") << "x";
  std::ofstream(driveC / "outside" / "keep.exe") << "x";
  fs::create_directories(driveC / "Corvexa" / "2.25.0.337" / "nested");
  fs::create_directory_symlink(driveC / "outside", driveC / "Corvexa" / "2.25.0.337" / "nested" / "plugins");
  fs::create_symlink(driveC / "outside" / "keep.exe", driveC / "Corvexa" / "Launch.exe");
  fs::create_directory_symlink(driveC / "outside", driveC / "Corvexa" / "2.24.0.1");

  EXPECT_TRUE(DeleteFolder(L"C:\\Corvexa\\", DeleteAll));
  EXPECT_FALSE(fs::exists(fs::symlink_status(driveC / "Corvexa")));
  EXPECT_TRUE(fs::exists(driveC / "outside" / "deep" / "keep.dll"));
  EXPECT_TRUE(fs::exists(driveC / "outside" / "keep.exe"));
}
