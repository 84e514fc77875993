// Registry API results, value types, the 32-bit view, persistence and concurrent writers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

// Exercises the registry functions on a fresh machine per test and checks the results both through
// the API and by searching the text of the hive files. Reading a hive directly shows what has
// reached the disk and under which real key name, which the API hides when it redirects a path.
// Some tests set the machine's architecture to compare the redirected and the plain view, and the
// last starts several writer processes on one key.
std::string HiveText(const TempMachine& machine, const char* file) {
  std::ifstream in(machine.root() / "registry" / file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives an empty string for any failure, so a caller that must tell a missing value from an empty
// one passes status. The size handed to the call is in bytes, not characters.
std::wstring ReadString(HKEY root, const wchar_t* key, const wchar_t* name, LSTATUS* status = nullptr) {
  wchar_t buffer[260] = {};
  DWORD size = sizeof(buffer), type = 0;
  LSTATUS result = SHGetValueW(root, key, name, &type, buffer, &size);
  if (status) *status = result;
  return result == ERROR_SUCCESS ? buffer : L"";
}

TEST(Registry, SetGetAndDeleteWithShellHelpers) {
  TempMachine machine;
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvexa";
  std::wstring path = L"C:\\Program Files (x86)\\Corvexa\\";
  // The size is counted in bytes and includes the terminator: 31 characters of path make 32 units.
  ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE, key, L"InstallPath", REG_SZ, path.c_str(),
                        static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, key, L"installpath"), path) << "names compare without case";
  DWORD type = 0, size = 0;
  // Without a data buffer the call still succeeds and reports the type and the size needed.
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallPath", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, (path.size() + 1) * sizeof(WCHAR));
  wchar_t small[4];
  size = sizeof(small);
  // When the buffer is too small, size still receives the full length, so a caller can allocate
  // that much and try again.
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallPath", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, (path.size() + 1) * sizeof(WCHAR));
  // The buffer's content is undefined then; it holds the part that fitted, unterminated.
  EXPECT_EQ(std::wstring(small, 4), path.substr(0, 4));
  LSTATUS status;
  ReadString(HKEY_LOCAL_MACHINE, key, L"Missing", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  // A missing key gives the same code as a missing value in an existing key.
  ReadString(HKEY_LOCAL_MACHINE, L"Software\\NoSuchKey", L"x", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  // The parent key is deleted although it has a subkey, and the subkey has to go with it.
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"), ERROR_SUCCESS);
  ReadString(HKEY_LOCAL_MACHINE, key, L"InstallPath", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\NoSuchKey"), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, ValueTypesRoundTripThroughTheHiveFile) {
  TempMachine machine;
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Types", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  DWORD dword = 0x12345678;
  ULONGLONG qword = 0x1122334455667788ULL;
  const BYTE binary[] = {0, 1, 2, 0xFF};
  const wchar_t expand[] = L"%SystemRoot%\\x";
  // The literal's own terminator follows the written one and closes the list, so the array holds 4
  // + 4 + 1 = 9 characters, the count compared below.
  const wchar_t multi[] = L"one\0two\0";
  const wchar_t chinese[] = L"科维萨";
  RegSetValueExW(key, L"D", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof(dword));
  RegSetValueExW(key, L"Q", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&qword), sizeof(qword));
  RegSetValueExW(key, L"B", 0, REG_BINARY, binary, sizeof(binary));
  RegSetValueExW(key, L"E", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof(expand));
  RegSetValueExW(key, L"M", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof(multi));
  // A null name sets the key's default value, which the hive file writes as @.
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(chinese), sizeof(chinese));
  RegCloseKey(key);

  std::string text = HiveText(machine, "HKCU.reg");
  EXPECT_NE(text.find("Windows Registry Editor Version 5.00"), std::string::npos);
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Types]"), std::string::npos);
  EXPECT_NE(text.find("\"D\"=dword:12345678"), std::string::npos);
  // The bytes are stored lowest first, so 0x1122334455667788 starts with 88. The b in parentheses
  // is the type number 11, REG_QWORD, in hexadecimal.
  EXPECT_NE(text.find("\"Q\"=hex(b):88,77,66,55,44,33,22,11"), std::string::npos);
  EXPECT_NE(text.find("\"B\"=hex:00,01,02,ff"), std::string::npos);
  EXPECT_NE(text.find("@=\"科维萨\""), std::string::npos);

  // The key was created as Software\Types, so opening it in capitals checks that key names ignore
  // case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\TYPES", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, size = sizeof(dword);
  DWORD readDword = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"d", nullptr, &type, reinterpret_cast<BYTE*>(&readDword), &size), ERROR_SUCCESS);
  EXPECT_EQ(readDword, dword);
  wchar_t buffer[32] = {};
  // Each query overwrites size with the length it returned. It must be set back to the whole
  // buffer before the next one, or that call would be told of a smaller buffer.
  size = sizeof(buffer);
  EXPECT_EQ(RegQueryValueExW(key, L"M", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_EQ(size, sizeof(multi));
  EXPECT_EQ(std::wmemcmp(buffer, multi, 9), 0);
  size = sizeof(buffer);
  EXPECT_EQ(RegQueryValueExW(key, L"E", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_STREQ(buffer, expand);
  size = sizeof(buffer);
  // The raw query above returned the stored text and type unchanged. Here both differ:
  // %SystemRoot%\x becomes C:\Windows\x, and the type is reported as plain REG_SZ because nothing
  // is left to expand.
  EXPECT_EQ(SHGetValueW(key, nullptr, L"E", &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << "the shell helper expands";
  EXPECT_STREQ(buffer, L"C:\\Windows\\x");
  DWORD values = 0, subkeys = 0;
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // Five named values and the default one.
  EXPECT_EQ(values, 6u);
  wchar_t name[16];
  DWORD nameLength = 16;
  // Indexes start at 0, so 5 is the last of the six values, and the default was the last one set.
  // Index 6 below must report the end.
  EXPECT_EQ(RegEnumValueW(key, 5, name, &nameLength, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(nameLength, 0u) << "the default value has the empty name";
  nameLength = 16;
  EXPECT_EQ(RegEnumValueW(key, 6, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST(Registry, KeysEnumerateInWindowsOrderAndKeepTheirFirstSpelling) {
  TempMachine machine;
  // The keys are created out of alphabetical order. The third path reaches the existing Alpha in
  // other letters, so it must add Child beneath it and neither create a second key nor change the
  // first spelling.
  for (const wchar_t* name : {L"Software\\Order\\beta", L"Software\\Order\\Alpha", L"Software\\Order\\ALPHA\\Child"}) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  HKEY order;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Order", 0, KEY_READ, &order), ERROR_SUCCESS);
  std::vector<std::wstring> names;
  wchar_t name[32];
  for (DWORD i = 0;; ++i) {
    // The length goes in as the buffer's capacity and comes out as the name's length, so it is
    // reset on each turn.
    DWORD length = 32;
    if (RegEnumKeyExW(order, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha", L"beta"}));
  EXPECT_EQ(RegDeleteKeyW(order, L"alpha"), ERROR_ACCESS_DENIED) << "a key with subkeys";
  // The tree form takes Child along with Alpha. Once beta is deleted too, index 0 has nothing to
  // return.
  EXPECT_EQ(RegDeleteTreeW(order, L"alpha"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(order, L"BETA"), ERROR_SUCCESS);
  DWORD length = 32;
  EXPECT_EQ(RegEnumKeyExW(order, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  DWORD value = 1;
  EXPECT_EQ(RegSetValueExW(order, L"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_ACCESS_DENIED)
      << "opened for reading only";
  RegCloseKey(order);
  // Closing the same handle again must be reported as an error.
  EXPECT_EQ(RegCloseKey(order), ERROR_INVALID_HANDLE);
}

// Calls without a view flag use the 32-bit view. On this x64 machine it moves SOFTWARE\Corvexa
// under WOW6432Node, while the Classes and Policies keys are shared by both views and stay where
// they are. The hive text is searched because a read through the same view would succeed either
// way.
TEST(Registry, ThirtyTwoBitViewRedirectsSoftwareExceptSharedKeys) {
  TempMachine machine("[System]\nArchitecture=x64\n[Drives]\nC=drive_c,fixed\n");
  const wchar_t text[] = L"v";
  SHSetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvexa", L"a", REG_SZ, text, sizeof(text));
  SHSetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Corvexa", L"b", REG_SZ, text, sizeof(text));
  SHSetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", L"EnableLUA", REG_SZ,
              text, sizeof(text));
  std::string hive = HiveText(machine, "HKLM.reg");
  EXPECT_NE(hive.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Corvexa]"), std::string::npos);
  EXPECT_NE(hive.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Corvexa]"), std::string::npos);
  EXPECT_NE(hive.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]"),
            std::string::npos);
  // A path that already contains the node's name must not be redirected a second time.
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Corvexa", L"a"), L"v") << "named directly";
  // HKEY_CLASSES_ROOT has to show what was written under SOFTWARE\Classes of the local machine.
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, L"Corvexa", L"b"), L"v");
  HKEY native;
  // The 64-bit flag turns redirection off. So far the key exists only under the node, so it is not
  // found; creating it with the flag then adds a separate key at the plain path.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvexa", 0, KEY_READ | KEY_WOW64_64KEY, &native),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvexa", 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                            nullptr, &native, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(native);
  EXPECT_NE(HiveText(machine, "HKLM.reg").find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvexa]"), std::string::npos);
}

TEST(Registry, NoRedirectionOnAThirtyTwoBitMachine) {
  TempMachine machine("[System]\nArchitecture=x86\n[Drives]\nC=drive_c,fixed\n");
  const wchar_t text[] = L"v";
  SHSetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvexa", L"a", REG_SZ, text, sizeof(text));
  // The same write as on the x64 machine, but the key now stays at the path that was given.
  EXPECT_NE(HiveText(machine, "HKLM.reg").find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvexa]"), std::string::npos);
}

TEST(Registry, AnotherProcessSeesTheValuesAndConcurrentWritersLoseNone) {
  TempMachine machine;
  constexpr int kWriters = 4, kValues = 25;
  // All writers are started before the first is waited for, so that their writes can overlap.
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int i = 0; i < kWriters; ++i) {
    // The prefixes run from w0_ to w3_, so no two writers share a value name and a lost write
    // shows as a lower count.
    std::string prefix = "w";
    prefix += std::to_string(i);
    prefix += '_';
    writers.push_back(
        std::make_unique<ChildProcess>(std::vector<std::string>{REG_WRITER, prefix, std::to_string(kValues)}));
  }
  for (auto& writer : writers) {
    // The line is printed only after every value was set without an error; otherwise the writer
    // exits with a nonzero code and no output.
    EXPECT_EQ(writer->ReadLine(), "done");
    EXPECT_EQ(writer->Finish(), 0);
  }
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Concurrent", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
  // 4 writers with 25 values each make 100.
  EXPECT_EQ(values, static_cast<DWORD>(kWriters * kValues));
  DWORD value = 0, size = sizeof(value);
  // The last value of the last writer, whose data equals the number in its name.
  EXPECT_EQ(RegQueryValueExW(key, L"w3_24", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 24u);
  RegCloseKey(key);
}

}  // namespace
