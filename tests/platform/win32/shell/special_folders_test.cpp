// Shell folders: the Windows 10 layout for the configured user, created on demand.
#include <gtest/gtest.h>

#include <filesystem>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Asks for shell folders by their numeric ids on temporary machines and checks the paths, the
// folders behind them and the administrator setting. Each test starts by building a machine from
// settings text, because the user name, architecture and administrator flag given there decide the
// answers. The calls that follow take no machine argument and work on the one just built.
TEST(SpecialFolders, NameTheUsualFoldersOfTheConfiguredUser) {
  TempMachine machine("[System]\nUserName=lei\nArchitecture=x64\n[Drives]\nC=drive_c,fixed\n");
  struct Case {
    int csidl;
    const wchar_t* path;
  };
  // On this x64 machine both program-files ids give the (x86) folder, which is what a 32-bit
  // program sees on 64-bit Windows.
  for (const Case& c : {Case{CSIDL_DESKTOPDIRECTORY, L"C:\\Users\\lei\\Desktop"},
                        Case{CSIDL_COMMON_PROGRAMS, L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
                        Case{CSIDL_COMMON_DESKTOPDIRECTORY, L"C:\\Users\\Public\\Desktop"},
                        Case{CSIDL_APPDATA, L"C:\\Users\\lei\\AppData\\Roaming"},
                        Case{CSIDL_LOCAL_APPDATA, L"C:\\Users\\lei\\AppData\\Local"},
                        Case{CSIDL_COMMON_APPDATA, L"C:\\ProgramData"},
                        Case{CSIDL_PROGRAM_FILES, L"C:\\Program Files (x86)"},
                        Case{CSIDL_PROGRAM_FILESX86, L"C:\\Program Files (x86)"}, Case{CSIDL_WINDOWS, L"C:\\Windows"},
                        Case{CSIDL_SYSTEM, L"C:\\Windows\\system32"}, Case{CSIDL_PERSONAL, L"C:\\Users\\lei\\Documents"}}) {
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, c.csidl, FALSE)) << c.csidl;
    EXPECT_STREQ(path, c.path);
    EXPECT_TRUE(PathIsDirectoryW(path)) << "a fresh machine has the folder: " << c.csidl;
  }
}

TEST(SpecialFolders, ProgramFilesOfAThirtyTwoBitMachine) {
  TempMachine machine("[System]\nArchitecture=x86\n[Drives]\nC=drive_c,fixed\n");
  wchar_t path[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_PROGRAM_FILES, TRUE));
  // A 32-bit Windows has a single program folder, so the name carries no suffix.
  EXPECT_STREQ(path, L"C:\\Program Files");
}

TEST(SpecialFolders, AMissingFolderIsCreatedOnlyWhenAsked) {
  TempMachine machine("[System]\nUserName=lei\n[Drives]\nC=drive_c,fixed\n");
  // Removing the whole tree on the host means the later call has to create every level down to
  // Programs, not just the last.
  std::filesystem::remove_all(machine.drive_c() / "ProgramData");
  wchar_t path[MAX_PATH];
  // This has to come before the call with TRUE, which creates the folder and would let this one
  // succeed.
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_PROGRAMS, FALSE));
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_PROGRAMS, TRUE));
  EXPECT_TRUE(PathIsDirectoryW(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"));
  EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, 0x7E, TRUE)) << "an unknown CSIDL";
  // The missing parents x and y are created along with z. A second call finds the folder and says
  // so instead of succeeding again.
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"C:\\x\\y\\z", nullptr), ERROR_SUCCESS);
  EXPECT_EQ(SHCreateDirectoryExW(nullptr, L"C:\\x\\y\\z", nullptr), ERROR_ALREADY_EXISTS);
}

TEST(SpecialFolders, AdministratorSetting) {
  TempMachine admin("[System]\nIsAdmin=1\n[Drives]\nC=drive_c,fixed\n");
  EXPECT_TRUE(IsUserAnAdmin());
  // The first machine still exists at this point; the one built last decides the answer.
  TempMachine user("[System]\nIsAdmin=0\n[Drives]\nC=drive_c,fixed\n");
  EXPECT_FALSE(IsUserAnAdmin());
}

}  // namespace
