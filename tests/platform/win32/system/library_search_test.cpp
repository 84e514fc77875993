// The library search order of LoadLibraryW for names without a folder, and how
// SetDllDirectoryW and SetDefaultDllDirectories (looked up in kernel32) change it.
// A copy of libkernel32.so stands for a library planted in a folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;

using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);

TEST(LibrarySearch, RestrictedToTheSystemFolderNoPlantedLibraryIsFound) {
  TempMachine machine;
  fs::create_directories(machine.drive_c() / "Downloads");
  fs::create_directories(machine.drive_c() / "Windows" / "System32");
  fs::copy_file(PLANTED_LIBRARY, machine.drive_c() / "Downloads" / "uxtheme.dll");
  fs::copy_file(PLANTED_LIBRARY, machine.drive_c() / "Windows" / "System32" / "sysonly.dll");
  const fs::path saved = fs::current_path();
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Downloads"));

  // The standard order ends with the current folder: a library planted there is found.
  HMODULE planted = LoadLibraryW(L"uxtheme.dll");
  EXPECT_NE(planted, nullptr);
  if (planted) FreeLibrary(planted);
  // An empty DLL directory takes the current folder out; null puts it back.
  ASSERT_TRUE(SetDllDirectoryW(L""));
  EXPECT_EQ(LoadLibraryW(L"uxtheme.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  ASSERT_TRUE(SetDllDirectoryW(nullptr));

  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  ASSERT_NE(setDefault, nullptr);
  EXPECT_FALSE(setDefault(0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(setDefault(0x80000000));
  ASSERT_TRUE(setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32));

  EXPECT_EQ(LoadLibraryW(L"uxtheme.dll"), nullptr);
  HMODULE system = LoadLibraryW(L"sysonly.dll");
  EXPECT_NE(system, nullptr);
  if (system) FreeLibrary(system);
  // A library named with its folder is still the one named.
  HMODULE named = LoadLibraryW(L"C:\\Downloads\\uxtheme.dll");
  EXPECT_NE(named, nullptr);
  if (named) FreeLibrary(named);
  fs::current_path(saved);
}

}  // namespace
