// The install folder: always ending in "Corvexa\", taken from the uninstall entry when it
// names an existing folder, else in roaming app data.
#include <gtest/gtest.h>

#include "install/install_mgr.h"
#include "install_machine.h"

// A path with a "Corvexa" folder in it is kept, gaining at most a closing backslash, even when
// that folder isn't the last one, as in D:\Corvexa\x\. The match is case-sensitive: D:\corvexa
// gets a further Corvexa folder below it.
TEST(InstallPath, SetInstallPathEndsInACorvexaFolder) {
  const struct {
    const wchar_t* chosen;
    const wchar_t* expected;
  } cases[] = {
      {L"C:\\Program Files", L"C:\\Program Files\\Corvexa\\"},
      {L"D:\\Apps\\", L"D:\\Apps\\Corvexa\\"},
      {L"E:\\Corvexa", L"E:\\Corvexa\\"},
      {L"D:\\Corvexa\\x\\", L"D:\\Corvexa\\x\\"},
      {L"D:\\corvexa", L"D:\\corvexa\\Corvexa\\"},
  };
  for (const auto& c : cases) {
    COXInstallMgr mgr;
    mgr.SetInstallPath(c.chosen);
    EXPECT_EQ(mgr.GetInstallPath(), c.expected) << c.chosen;
  }
}

TEST(InstallPath, DefaultsToRoamingAppData) {
  InstallMachine machine;
  WCHAR appData[MAX_PATH] = {};
  // TRUE creates the folder if it is missing. The path comes back without a closing backslash, so
  // the expected value adds one before "Corvexa".
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE));
  COXInstallMgr mgr;
  EXPECT_EQ(mgr.GetInstallPath(), std::wstring(appData) + L"\\Corvexa\\");
}

TEST(InstallPath, RecordedFolderIsUsedOnlyWhenItExists) {
  InstallMachine machine;
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa";
  const std::wstring recorded = L"C:\\Apps\\Corvexa\\";
  // The size of a REG_SZ value is in bytes and includes the terminating null, hence the + 1 and
  // the multiplication.
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, key, L"InstallPath", REG_SZ, recorded.c_str(),
                        DWORD((recorded.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);

  // The constructor picks the path, so this manager must be built before the folder is created and
  // the second one after it. The registry value is the same for both.
  COXInstallMgr missing;
  EXPECT_NE(missing.GetInstallPath(), recorded);

  std::filesystem::create_directories(machine.root() / "drive_c" / "Apps" / "Corvexa");
  COXInstallMgr existing;
  EXPECT_EQ(existing.GetInstallPath(), recorded);
}

// A recorded value longer than the 259 characters read counts as unreadable, even when
// the part that arrives names an existing folder.
TEST(InstallPath, RecordedValueThatDoesNotFitIsIgnored) {
  InstallMachine machine;
  const std::wstring first = std::wstring(250, L'd');
  const std::wstring fits = L"C:\\" + first + L"\\" + std::wstring(5, L'e');  // 259 characters
  // 259 + 40 + 1 gives 300 characters, while a MAX_PATH buffer holds 259 and the terminating null.
  const std::wstring recorded = fits + std::wstring(40, L'e') + L"\\";
  ASSERT_EQ(fits.size(), 259u);
  // Both the full recorded folder (5 + 40 = 45 letters e) and the one its first 259 characters
  // name (5 letters e) exist. A missing folder therefore can't explain the fallback to app data;
  // only the value's length can.
  std::filesystem::create_directories(machine.root() / "drive_c" / std::string(250, 'd') / std::string(45, 'e'));
  std::filesystem::create_directories(machine.root() / "drive_c" / std::string(250, 'd') / std::string(5, 'e'));
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa",
                        L"InstallPath", REG_SZ, recorded.c_str(), DWORD((recorded.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);

  WCHAR appData[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE));
  COXInstallMgr mgr;
  EXPECT_EQ(mgr.GetInstallPath(), std::wstring(appData) + L"\\Corvexa\\");
}
