// The update flags of config.ini, and the old version folder the silent install removes.
#include <gtest/gtest.h>

#include "install/install_mgr.h"
#include "install_machine.h"
#include "support/data_folders.h"

namespace {
std::wstring ReadFlag(const wchar_t* key) {
  WCHAR value[MAX_PATH] = {};
  GetPrivateProfileStringW(L"UPDATE", key, L"", value, MAX_PATH, GetConfigIniPath().c_str());
  return value;
}

void WriteFlags(const wchar_t* newest, const wchar_t* previous) {
  CreateDirectoryW(GetDataFolder(false).c_str(), nullptr);
  WritePrivateProfileStringW(L"UPDATE", L"CorvexaNew", newest, GetConfigIniPath().c_str());
  WritePrivateProfileStringW(L"UPDATE", L"CorvexaOld", previous, GetConfigIniPath().c_str());
}

// C:\Apps\Corvexa\ with the new version folder, an old one, and a folder beside the install.
struct InstallFolders {
  explicit InstallFolders(const InstallMachine& machine) : apps(machine.root() / "drive_c" / "Apps") {
    for (const char* folder : {"Corvexa/2.25.0.337", "Corvexa/2.24.0.1", "Other"}) {
      std::filesystem::create_directories(apps / folder);
      std::ofstream(apps / folder / "file.txt") << "kept?";
    }
  }
  bool Has(const char* folder) const { return std::filesystem::exists(apps / folder / "file.txt"); }
  std::filesystem::path apps;
};
}  // namespace

TEST(UpdateFlags, WizardResetsTheFlags) {
  InstallMachine machine;
  WriteFlags(L"2.24.0.1", L"2.23.0.9");
  COXInstallMgr mgr;
  mgr.WriteUpdateFlags();
  EXPECT_EQ(ReadFlag(L"CorvexaNew"), L"2.25.0.337");
  EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"");
}

TEST(UpdateFlags, SilentInstallWithoutConfigWritesFreshFlags) {
  InstallMachine machine;
  COXInstallMgr mgr;
  mgr.SetInstallPath(L"C:\\Apps");
  mgr.ShiftUpdateFlags();
  EXPECT_EQ(ReadFlag(L"CorvexaNew"), L"2.25.0.337");
  EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"");
}

TEST(UpdateFlags, SilentInstallRotatesAndRemovesTheOldVersionFolder) {
  InstallMachine machine;
  InstallFolders folders(machine);
  std::filesystem::create_directories(folders.apps / "Corvexa/2.23.0.9");
  WriteFlags(L"2.24.0.1", L"2.23.0.9");

  COXInstallMgr mgr;
  mgr.SetInstallPath(L"C:\\Apps");
  mgr.ShiftUpdateFlags();

  EXPECT_FALSE(std::filesystem::exists(folders.apps / "Corvexa/2.23.0.9"));
  EXPECT_TRUE(folders.Has("Corvexa/2.24.0.1"));
  EXPECT_TRUE(folders.Has("Corvexa/2.25.0.337"));
  EXPECT_EQ(ReadFlag(L"CorvexaNew"), L"2.25.0.337");
  EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"2.24.0.1");
}

// "CorvexaOld" naming the version folder just extracted, a folder holding it, or a place
// outside the install folder deletes nothing.
TEST(UpdateFlags, NeverDeletesTheNewClientOrAnythingOutsideTheInstallFolder) {
  for (const wchar_t* previous : {L"2.25.0.337", L"2.25.0.337\\", L".\\2.25.0.337", L"2.25.0.337.",
                                  L"x\\..\\2.25.0.337", L".", L"..", L"..\\Other", L"..\\..\\Apps"}) {
    InstallMachine machine;
    InstallFolders folders(machine);
    WriteFlags(L"2.25.0.337", previous);

    COXInstallMgr mgr;
    mgr.SetInstallPath(L"C:\\Apps");
    mgr.ShiftUpdateFlags();

    EXPECT_TRUE(folders.Has("Corvexa/2.25.0.337")) << previous;
    EXPECT_TRUE(folders.Has("Corvexa/2.24.0.1")) << previous;
    EXPECT_TRUE(folders.Has("Other")) << previous;
    EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"2.25.0.337") << previous;
  }
}

// "CorvexaOld" comes from a file the signed-in user writes: only a real earlier version
// folder directly in an install folder reached without links goes; a link of that name goes
// as a link; a name with a folder part, or an install folder behind a link, deletes nothing.
TEST(UpdateFlags, OnlyARealEarlierVersionFolderGoes) {
  namespace fs = std::filesystem;
  struct Case {
    const wchar_t* previous;
    bool installBehindLink;
    bool oldFolderIsLink;
    bool oldGoes;  // the real 2.23.0.9 of the install
  };
  for (const Case& c : {Case{L"2.23.0.9", false, false, true}, Case{L"2.23.0.9", false, true, false},
                        Case{L"j\\2.23.0.9", false, false, false}, Case{L"j\\VictimApp", false, false, false},
                        Case{L"2.23.0.9", true, false, false}}) {
    InstallMachine machine;
    const fs::path drive = machine.root() / "drive_c";
    // The outside world: C:\Windows\System32\VictimApp and C:\Outside\2.23.0.9.
    for (const char* folder : {"Windows/System32/VictimApp", "Outside/2.23.0.9"}) {
      fs::create_directories(drive / folder);
      std::ofstream(drive / folder / "file.txt") << "outside";
    }
    const fs::path real = drive / (c.installBehindLink ? "Real" : "Apps") / "Corvexa";
    fs::create_directories(real / "2.25.0.337");
    if (c.installBehindLink) fs::create_directory_symlink(drive / "Real", drive / "Apps");
    if (c.oldFolderIsLink) {
      fs::create_directory_symlink(drive / "Outside/2.23.0.9", real / "2.23.0.9");
    } else {
      fs::create_directories(real / "2.23.0.9");
      std::ofstream(real / "2.23.0.9" / "file.txt") << "old";
    }
    fs::create_directory_symlink(drive / "Windows/System32", real / "j");
    WriteFlags(L"2.24.0.1", c.previous);

    COXInstallMgr mgr;
    mgr.SetInstallPath(L"C:\\Apps");
    mgr.ShiftUpdateFlags();

    const std::wstring at = std::wstring(c.previous) + (c.installBehindLink ? L" behind a link" : L"");
    EXPECT_EQ(fs::exists(real / "2.23.0.9"), !c.oldGoes && !c.oldFolderIsLink) << at;
    EXPECT_TRUE(fs::exists(drive / "Windows/System32/VictimApp/file.txt")) << at;
    EXPECT_TRUE(fs::exists(drive / "Outside/2.23.0.9/file.txt")) << at;
    EXPECT_TRUE(fs::exists(real / "2.25.0.337")) << at;
    EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"2.24.0.1") << at;
  }
}

// An old version folder whose path would not fit in 259 characters is not looked for: a
// log line says so, and the flags still rotate.
TEST(UpdateFlags, OverlongOldVersionFolderIsLoggedAndSkipped) {
  InstallMachine machine;
  InstallFolders folders(machine);
  const std::wstring previous(250, L'o');
  WriteFlags(L"2.24.0.1", previous.c_str());

  COXInstallMgr mgr;
  mgr.SetInstallPath(L"C:\\Apps");
  mgr.ShiftUpdateFlags();

  EXPECT_TRUE(machine.WaitForLogLine("ShiftUpdateFlags: CorvexaOld names no earlier version folder"));
  EXPECT_TRUE(folders.Has("Corvexa/2.24.0.1"));
  EXPECT_EQ(ReadFlag(L"CorvexaOld"), L"2.24.0.1");
  EXPECT_EQ(ReadFlag(L"CorvexaNew"), L"2.25.0.337");
}
