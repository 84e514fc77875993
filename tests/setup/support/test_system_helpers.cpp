// OS facts, registry, INI and data-folder helpers.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

#include "acl_util.h"
#include "support/data_folders.h"
#include "support/ini_helpers.h"
#include "support/os_info.h"
#include "support/registry_helpers.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kPolicies = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

// Version and architecture change in opposite directions between the two machines (6.1 with x86,
// then 5.1 with x64), so a helper that mixed them up or kept the first machine's answer would
// fail. InitSystemHelpers runs again after each TempMachine, because the machine is replaced under
// it. Vista is version 6.0, which lies between the two.
TEST(OsInfo, ReportsTheMachinesVersionAndArchitecture) {
  {
    TempMachine machine("[System]\nVersion=6.1.7601\nArchitecture=x86\n");
    EXPECT_TRUE(InitSystemHelpers(nullptr));
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_FALSE(Is64BitWindows());
  }
  {
    TempMachine machine("[System]\nVersion=5.1.2600\nArchitecture=x64\n");
    EXPECT_TRUE(InitSystemHelpers(nullptr));
    EXPECT_FALSE(IsVistaOrLater());
    EXPECT_TRUE(Is64BitWindows());
  }
  EXPECT_FALSE(ReleaseSystemHelpers());
}

// A process started pinned to one processor (its threads inherit the affinity) counts one.
TEST(OsInfo, UsableProcessorsFollowTheAffinity) {
  TempMachine machine;
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  UINT expected = 0;
  // Counts only processors whose bit is set in this thread's mask: with 8 processors and a mask of
  // 0 to 3, the expected count is 4.
  for (DWORD cpu = 0; cpu < info.dwNumberOfProcessors; ++cpu) expected += CPU_ISSET(cpu, &allowed) ? 1 : 0;
  EXPECT_EQ(UsableProcessorCount(), expected);

  UINT pinned = 0;
  // The pinning is done in a thread of its own, since sched_setaffinity with pid 0 changes the
  // calling thread and would otherwise stay in force for later tests. A failed ASSERT leaves only
  // the lambda; pinned then stays 0 and the check after the join fails.
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    // The processor the thread is running on is one it may use, so the one-processor mask is valid
    // even where processor 0 is excluded.
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    pinned = UsableProcessorCount();
  }).join();
  EXPECT_EQ(pinned, 1u);
}

TEST(OsInfo, UacIsEnabledUnlessEnableLuaIsNot1) {
  TempMachine machine;
  // Removing the value first covers the default: a missing EnableLUA counts as enabled, and only
  // then is the stored 0 tried.
  SHDeleteValueW(HKEY_LOCAL_MACHINE, kPolicies, L"EnableLUA");
  EXPECT_TRUE(IsUacEnabled());
  const DWORD zero = 0;
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, kPolicies, L"EnableLUA", REG_DWORD, &zero, sizeof(zero)), ERROR_SUCCESS);
  EXPECT_FALSE(IsUacEnabled());
}

TEST(RegistryHelpers, StringsAreWrittenAndReadBackWithinTheBuffer) {
  TempMachine machine;
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa";
  // 300 characters do not fit the MAX_PATH (260) buffer used below, which holds 259 and a
  // terminator.
  const std::wstring longText(300, L'x');
  ASSERT_TRUE(RegistryWriteString(HKEY_LOCAL_MACHINE, key, L"Long", longText.c_str()));
  ASSERT_TRUE(RegistryWriteString(HKEY_LOCAL_MACHINE, key, L"InstallPath", L"D:\\Apps\\Corvexa\\"));

  wchar_t buffer[MAX_PATH] = {};
  // The registry helper takes the buffer size in bytes, whereas IniReadString below takes it in
  // characters.
  ASSERT_TRUE(RegistryReadString(HKEY_LOCAL_MACHINE, key, L"InstallPath", buffer, sizeof(buffer)));
  EXPECT_EQ(std::wstring(buffer), L"D:\\Apps\\Corvexa\\");

  // A value longer than the buffer never overruns it: the last character stays zero.
  wchar_t small[MAX_PATH] = {};
  // The result is left unchecked on purpose of scope: only the buffer's bounds and its terminator
  // are tested for an oversized value.
  RegistryReadString(HKEY_LOCAL_MACHINE, key, L"Long", small, sizeof(small));
  EXPECT_EQ(small[MAX_PATH - 1], L'\0');
  EXPECT_LE(wcslen(small), 259u);

  EXPECT_FALSE(RegistryReadString(HKEY_LOCAL_MACHINE, key, L"Missing", buffer, sizeof(buffer)));
  // A missing DWORD value gives the caller's default, here 77, instead of an error.
  EXPECT_EQ(RegistryReadDword(HKEY_LOCAL_MACHINE, key, L"Missing", 77), 77u);
  EXPECT_TRUE(RegistryDeleteKey(HKEY_LOCAL_MACHINE, key));
  EXPECT_FALSE(RegistryReadString(HKEY_LOCAL_MACHINE, key, L"InstallPath", buffer, sizeof(buffer)));
}

TEST(IniHelpers, WriteCreatesFoldersAndTheFileWithoutRightsOfTheirOwn) {
  TempMachine machine;
  ASSERT_TRUE(InitSystemHelpers(nullptr));
  const wchar_t* file = L"C:\\data\\deep\\config.ini";
  ASSERT_TRUE(IniWriteString(L"UPDATE", L"Version", L"2.25.0.337", file));
  EXPECT_TRUE(fs::is_regular_file(machine.drive_c() / "data" / "deep" / "config.ini"));
  const std::vector<BYTE> users = AccountSid(L"Users");
  // Neither the two new folders nor the file may carry an explicit entry for Users; any access
  // that group has must come by inheritance.
  for (LPCWSTR path : {L"C:\\data", L"C:\\data\\deep", file})
    EXPECT_TRUE(ExplicitEntriesFor(ReadDacl(path), users).empty()) << path;

  wchar_t value[MAX_PATH] = {};
  EXPECT_EQ(IniReadString(L"UPDATE", L"Version", value, MAX_PATH, file), 10u);
  EXPECT_EQ(std::wstring(value), L"2.25.0.337");
  EXPECT_EQ(IniReadString(L"UPDATE", L"Missing", value, MAX_PATH, file), 0u);
  EXPECT_EQ(IniReadString(L"UPDATE", L"Version", value, MAX_PATH, L"C:\\none.ini"), 0u);
}

// A link or a hard link at the INI file's place into another file: the write makes a file of
// its own there, and the other file keeps its bytes.
TEST(IniHelpers, WriteNeverReachesAnotherFileThroughALinkOrHardLink) {
  for (const bool hardLink : {false, true}) {
    TempMachine machine;
    const fs::path drive = machine.drive_c();
    fs::create_directories(drive / "data");
    fs::create_directories(drive / "sentinel");
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the link is made and the name is written through.
    std::ofstream(drive / "sentinel" / "hosts") << "127.0.0.1 localhost\n";
    if (hardLink)
      fs::create_hard_link(drive / "sentinel" / "hosts", drive / "data" / "config.ini");
    else
      fs::create_symlink(drive / "sentinel" / "hosts", drive / "data" / "config.ini");

    ASSERT_TRUE(IniWriteString(L"UPDATE", L"CorvexaNew", L"2.25.0.337", L"C:\\data\\config.ini")) << hardLink;
    std::ifstream sentinel(drive / "sentinel" / "hosts");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sentinel), {}), "127.0.0.1 localhost\n") << hardLink;
    EXPECT_FALSE(fs::is_symlink(drive / "data" / "config.ini"));
    // A count of 1 shows that the name no longer shares its file with hosts. Writing in place
    // would leave 2 and change the sentinel's bytes as well.
    EXPECT_EQ(fs::hard_link_count(drive / "data" / "config.ini"), 1u);
    wchar_t value[MAX_PATH] = {};
    EXPECT_EQ(IniReadString(L"UPDATE", L"CorvexaNew", value, MAX_PATH, L"C:\\data\\config.ini"), 10u);
  }
}

// The INI file's folder reached through a link (the folder itself or a parent): nothing is
// written.
TEST(IniHelpers, WriteRefusesAFolderReachedThroughALink) {
  struct Case {
    const char* link;
    const char* target;
    const wchar_t* file;
  };
  // In the first case the INI file's own folder is the link; in the second the link is one level
  // up and data is a real folder inside its target. Both paths lead to sentinel/data/config.ini,
  // so one existence check serves both.
  for (const Case& c : {Case{"parent/data", "sentinel/data", L"C:\\parent\\data\\config.ini"},
                        Case{"linked", "sentinel", L"C:\\linked\\data\\config.ini"}}) {
    TempMachine machine;
    const fs::path drive = machine.drive_c();
    fs::create_directories(drive / "sentinel" / "data");
    fs::create_directories(drive / "parent");
    fs::create_directory_symlink(drive / c.target, drive / c.link);
    EXPECT_FALSE(IniWriteString(L"UPDATE", L"CorvexaNew", L"2.25.0.337", c.file)) << c.link;
    EXPECT_FALSE(fs::exists(drive / "sentinel" / "data" / "config.ini")) << c.link;
  }
}

// The expected paths are built from what the shell reports, so the test does not depend on where
// the profile lies. The flag asks for a trailing backslash, for callers that append a file name
// directly: false gives "...\CorvexaData", true gives "...\CorvexaData\".
TEST(DataFolders, AreBelowTheShellsApplicationDataFolders) {
  TempMachine machine;
  wchar_t roaming[MAX_PATH] = {}, common[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, FALSE));
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE));
  const std::wstring data = std::wstring(roaming) + L"\\CorvexaData";
  EXPECT_EQ(GetDataFolder(false), data);
  EXPECT_EQ(GetDataFolder(true), data + L"\\");
  EXPECT_EQ(GetCommonDataFolder(false), std::wstring(common) + L"\\CorvexaData");
  EXPECT_EQ(GetLogFolder(false), data + L"\\logs");
  EXPECT_EQ(GetCacheFolder(true), data + L"\\Cache\\");
  EXPECT_EQ(GetUpdateFolder(false), data + L"\\update");
  EXPECT_EQ(GetUploadFolder(false), data + L"\\upload");
  EXPECT_EQ(GetConfigIniPath(), data + L"\\config.ini");
}

}  // namespace
