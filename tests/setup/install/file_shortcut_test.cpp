// CreateFileShortcut builds the link path in 260 characters: a link path that fits is
// saved, a longer one fails with a log line and writes nothing.
#include <gtest/gtest.h>

#include "install/file_shortcut.h"
#include "install_machine.h"

TEST(FileShortcut, LinkPathMustFitInMaxPath) {
  InstallMachine machine;
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const std::wstring name = L"Corvexa.lnk";
  for (size_t folderLength : {247u, 248u}) {  // link paths of 259 and 260 characters
    const std::string folderName(folderLength - 3, 'f');
    const std::wstring folder = L"C:\\" + std::wstring(folderName.begin(), folderName.end());
    std::filesystem::create_directories(machine.root() / "drive_c" / folderName);
    const bool fits = folderLength + 1 + name.size() < MAX_PATH;

    EXPECT_EQ(CreateFileShortcut(L"C:\\Apps\\Corvexa\\Launch.exe", folder.c_str(), name.c_str(), nullptr, 0,
                                 nullptr, nullptr, SW_SHOWNORMAL),
              fits)
        << folderLength;
    EXPECT_EQ(std::filesystem::exists(machine.root() / "drive_c" / folderName / "Corvexa.lnk"), fits) << folderLength;
  }
  EXPECT_TRUE(machine.WaitForLogLine("CreateFileShortcut: link path too long"));
  CoUninitialize();
}
