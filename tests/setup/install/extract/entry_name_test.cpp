// Which stored entry names the extraction accepts, and the paths it writes them to: nothing
// may land outside the destination folder or name what Windows reads as something else.
#include <gtest/gtest.h>

#include <string>

#include "entry_name_cases.h"
#include "install/extract/entry_name.h"
#include "install_machine.h"

namespace {
TEST(EntryName, TableOfNamesAndTheirPaths) {
  InstallMachine machine;
  for (const NameCase& entry : kNames) {
    std::wstring path;
    const bool accepted = EntryOutputPath(L"C:\\dest", entry.name, &path);
    EXPECT_EQ(IsSafeEntryName(entry.name), entry.path != nullptr) << "name: " << entry.name;
    if (entry.path == nullptr) {
      EXPECT_FALSE(accepted) << "accepted: " << entry.name << " as " << path;
    } else {
      EXPECT_TRUE(accepted) << "refused: " << entry.name;
      EXPECT_EQ(path, entry.path) << "name: " << entry.name;
    }
  }
}

TEST(EntryName, PathIsBelowTheDestinationsFullPath) {
  InstallMachine machine;
  std::wstring path;
  ASSERT_TRUE(EntryOutputPath(L"C:/Program Files (x86)\\Corvexa\\", L"2.25.0.337\\x.dll", &path));
  EXPECT_EQ(path, L"C:\\Program Files (x86)\\Corvexa\\2.25.0.337\\x.dll");
  ASSERT_TRUE(EntryOutputPath(L"C:\\a\\..\\dest", L"x.dll", &path));
  EXPECT_EQ(path, L"C:\\dest\\x.dll");
}

TEST(EntryName, PathOfMaxPathUnitsIsRefused) {
  InstallMachine machine;
  const std::wstring dest = L"C:\\dest";
  std::wstring path;
  const std::wstring fits(MAX_PATH - 1 - dest.size() - 1, L'x');
  EXPECT_TRUE(EntryOutputPath(dest.c_str(), fits.c_str(), &path));
  EXPECT_EQ(path.size(), size_t(MAX_PATH - 1));
  EXPECT_FALSE(EntryOutputPath(dest.c_str(), (fits + L"x").c_str(), &path));
}
}  // namespace
