// Writes seed inputs with the layer and the setup's own writers, on a machine root of its
// own: shortcuts made by the setup's shortcut function, the current user's hive after the
// registry functions stored values of every type, and INI files written by the profile
// functions (ANSI and UTF-16).
//   fuzz_make_seeds <corpus folder>     (fills <folder>/shell_link, registry_hive, ini_document)
#include <filesystem>
#include <fstream>
#include <string>

#include "install/file_shortcut.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace fs = std::filesystem;

namespace {

// Replaces seeds of an earlier run. These overloads throw, so a source file that was not produced
// ends the program instead of leaving a gap in the corpus.
void Copy(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// The size is in bytes, and for strings it must include the terminating null.
void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t size) {
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), DWORD(size));
}

void WriteHive() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvexa\\Setup", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const std::wstring path = L"C:\\Program Files (x86)\\Corvexa";
  SetValue(key, L"InstallPath", REG_SZ, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  const DWORD flag = 1;
  SetValue(key, L"UpdateFlag", REG_DWORD, &flag, sizeof flag);
  const ULONGLONG stamp = 0x01DB2F3C4D5E6F70ULL;
  SetValue(key, L"Installed", REG_QWORD, &stamp, sizeof stamp);
  const wchar_t expand[] = L"%LOCALAPPDATA%\\Corvexa\\日志";
  SetValue(key, L"LogFolder", REG_EXPAND_SZ, expand, sizeof expand);
  // The literal adds its own null after the two written out, which gives the empty string that
  // ends a REG_MULTI_SZ: 5 + 1 + 5 + 1 + 1 = 13 characters, all covered by sizeof.
  const wchar_t multi[] = L"zh_cn\0en_us\0";
  SetValue(key, L"Languages", REG_MULTI_SZ, multi, sizeof multi);
  const BYTE blob[] = {0x00, 0x7F, 0x80, 0xFF, 0x22, 0x5C};
  // A null name stores the key's default value.
  SetValue(key, nullptr, REG_BINARY, blob, sizeof blob);
  RegCloseKey(key);
  // The backslash separates keys, so this makes two: one with quotes and a trailing blank in its
  // name, and below it one whose name starts with a blank. Neither gets a value.
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvexa\\Setup\\Quoted \"name\" \\ here", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegCloseKey(key);
}

// The file decides the encoding: the profile functions write UTF-16 to a file that already starts
// with its byte-order mark, and ANSI otherwise. The same entries thus serve for both seeds.
void WriteIni(const wchar_t* file) {
  WritePrivateProfileStringW(L"General", L"LogLevel", L"3", file);
  WritePrivateProfileStringW(L"General", L"CorvexaOld", L"2.24.0.100", file);
  WritePrivateProfileStringW(L"SKIN", L"Index", L"1", file);
  WritePrivateProfileStringW(L"语言", L"名字", L"科维萨 Corvexa", file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path out = fs::absolute(argv[1]);
  TempMachine machine;
  CoInitialize(nullptr);

  fs::create_directories(machine.drive_c() / "Program Files (x86)" / "Corvexa");
  // The temporary stream closes at the end of this statement, so the target is complete before the
  // shortcuts to it are made.
  std::ofstream(machine.drive_c() / "Program Files (x86)" / "Corvexa" / "Launch.exe") << "MZ";
  fs::create_directories(machine.drive_c() / "Links");
  CreateFileShortcut(L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", L"C:\\Links", L"Corvexa.lnk",
                     L"C:\\Program Files (x86)\\Corvexa", 0, L"Corvexa", nullptr, SW_SHOWNORMAL);
  // Fills the fields the first shortcut leaves at zero or null. The hot key has the key in its low
  // byte and the modifiers in its high byte: 'U' is 0x55 and Ctrl+Alt is 0x06, giving 0x0655.
  CreateFileShortcut(L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", L"C:\\Links", L"Uninstall.lnk",
                     L"C:\\Program Files (x86)\\Corvexa", MAKEWORD('U', HOTKEYF_CONTROL | HOTKEYF_ALT), L"卸载 Corvexa",
                     L"--uninstall /S", SW_SHOWMINNOACTIVE);
  Copy(machine.drive_c() / "Links" / "Corvexa.lnk", out / "shell_link" / "corvexa.lnk");
  Copy(machine.drive_c() / "Links" / "Uninstall.lnk", out / "shell_link" / "uninstall.lnk");

  WriteHive();
  Copy(machine.root() / "registry" / "HKCU.reg", out / "registry_hive" / "HKCU.reg");

  WriteIni(L"C:\\ansi.ini");
  const char bom[] = "\xFF\xFE";
  // The mark must be in the file before WriteIni runs, or this seed would come out as ANSI too.
  std::ofstream(machine.drive_c() / "utf16.ini", std::ios::binary).write(bom, 2);
  WriteIni(L"C:\\utf16.ini");
  Copy(machine.drive_c() / "ansi.ini", out / "ini_document" / "ansi.ini");
  Copy(machine.drive_c() / "utf16.ini", out / "ini_document" / "utf16.ini");
  // This seed is the temporary machine's own configuration, not something written above.
  Copy(machine.root() / "machine.ini", out / "machine_ini" / "default.ini");
  CoUninitialize();
  return 0;
}
