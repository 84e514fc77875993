/*
 * Serves the Windows system libraries out of two static tables: one gives each library a handle,
 * the other lists the layer's functions by library, name and ordinal. A name becomes a handle in
 * SystemModule, and SystemModuleName turns that handle back into a Windows path. SystemExport
 * takes the file name from that path to pick the rows it searches, so the library names in both
 * tables must agree. Handles are addresses inside g_libraries; they identify an entry and do not
 * point at a loaded image.
 */
#include "system/exports.h"

#include <cstring>
#include <string>

#include "core/machine.h"
#include "core/unicode.h"
#include "win32/api.h"

namespace winlayer {
namespace {

struct Library {
  const wchar_t* name;
  char anchor;  // its address is the library's handle
};

// Callers keep addresses into this array as handles, so its entries must not move while the
// process runs. A library may be here without rows in kExports, as user32.dll is: it then has a
// handle, but every lookup in it returns null.
Library g_libraries[] = {{L"kernel32.dll", 0}, {L"shell32.dll", 0}, {L"shlwapi.dll", 0}, {L"user32.dll", 0},
                         {L"advapi32.dll", 0}, {L"ntdll.dll", 0},   {L"ole32.dll", 0}};

struct Export {
  const wchar_t* library;
  const char* name;
  // Zero marks a function found by name only. It cannot match a request, because ordinal 0 arrives
  // as a null name, which SystemExport rejects first.
  WORD ordinal;
  FARPROC function;
};

template <class F>
FARPROC Fn(F* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));  // the generic form first
}

const Export kExports[] = {
    {L"kernel32.dll", "GetNativeSystemInfo", 0, Fn(&GetNativeSystemInfo)},
    {L"kernel32.dll", "GetSystemInfo", 0, Fn(&GetSystemInfo)},
    {L"kernel32.dll", "GetVersionExW", 0, Fn(&GetVersionExW)},
    {L"kernel32.dll", "GetTickCount", 0, Fn(&GetTickCount)},
    {L"kernel32.dll", "GetTickCount64", 0, Fn(&GetTickCount64)},
    {L"kernel32.dll", "GetUserDefaultUILanguage", 0, Fn(&GetUserDefaultUILanguage)},
    {L"kernel32.dll", "GetSystemDefaultUILanguage", 0, Fn(&GetSystemDefaultUILanguage)},
    {L"kernel32.dll", "GetModuleHandleW", 0, Fn(&GetModuleHandleW)},
    {L"kernel32.dll", "GetProcAddress", 0, Fn(&GetProcAddress)},
    {L"kernel32.dll", "GetCurrentProcessId", 0, Fn(&GetCurrentProcessId)},
    {L"kernel32.dll", "ProcessIdToSessionId", 0, Fn(&ProcessIdToSessionId)},
    {L"kernel32.dll", "GetLastError", 0, Fn(&GetLastError)},
    {L"kernel32.dll", "SetLastError", 0, Fn(&SetLastError)},
    {L"kernel32.dll", "VerifyVersionInfoW", 0, Fn(&VerifyVersionInfoW)},
    {L"kernel32.dll", "VerSetConditionMask", 0, Fn(&VerSetConditionMask)},
    {L"kernel32.dll", "SetDefaultDllDirectories", 0, Fn(&SetDefaultDllDirectories)},
    {L"shell32.dll", "IsUserAnAdmin", 680, Fn(&IsUserAnAdmin)},
    {L"shell32.dll", "SHGetSpecialFolderPathW", 175, Fn(&SHGetSpecialFolderPathW)},
    {L"shell32.dll", "SHGetFolderPathW", 0, Fn(&SHGetFolderPathW)},
    {L"shlwapi.dll", "SHGetValueW", 0, Fn(&SHGetValueW)},
    {L"shlwapi.dll", "SHSetValueW", 0, Fn(&SHSetValueW)},
    {L"shlwapi.dll", "SHDeleteKeyW", 0, Fn(&SHDeleteKeyW)},
    {L"advapi32.dll", "RegOpenKeyExW", 0, Fn(&RegOpenKeyExW)},
    {L"advapi32.dll", "RegQueryValueExW", 0, Fn(&RegQueryValueExW)},
    {L"advapi32.dll", "RegCloseKey", 0, Fn(&RegCloseKey)},
};

// Accepts the name with or without its extension: "KERNEL32" fails the first comparison and
// matches the second as "KERNEL32.dll".
bool SameLibrary(const wchar_t* library, std::wstring name) {
  if (EqualNoCase(library, name)) return true;
  return EqualNoCase(std::wstring(library), name + L".dll");
}

}  // namespace

// Only the part after the last slash or colon-free separator counts, so a full path to
// kernel32.dll gives the same handle as the bare name. The name must not be null, since it goes
// straight into a std::wstring.
HMODULE SystemModule(LPCWSTR name) {
  std::wstring wanted = name;
  size_t slash = wanted.find_last_of(L"\\/");
  if (slash != std::wstring::npos) wanted = wanted.substr(slash + 1);
  for (auto& library : g_libraries)
    if (SameLibrary(library.name, wanted)) return reinterpret_cast<HMODULE>(&library.anchor);
  return nullptr;
}

bool IsSystemModule(HMODULE module) { return SystemModuleName(module) != nullptr; }

// Each path is built on first request and kept in a static string, so the returned pointer stays
// valid after the call. On an x64 machine the folder is SysWOW64, where Windows keeps its 32-bit
// libraries. Null or a foreign handle matches no entry and gives null.
const wchar_t* SystemModuleName(HMODULE module) {
  static std::wstring names[sizeof(g_libraries) / sizeof(g_libraries[0])];
  for (size_t i = 0; i < sizeof(g_libraries) / sizeof(g_libraries[0]); ++i) {
    if (reinterpret_cast<HMODULE>(&g_libraries[i].anchor) != module) continue;
    if (names[i].empty())
      names[i] = std::wstring(CurrentMachine().x64 ? L"C:\\Windows\\SysWOW64\\" : L"C:\\Windows\\system32\\") +
                 g_libraries[i].name;
    return names[i].c_str();
  }
  return nullptr;
}

FARPROC SystemExport(HMODULE module, LPCSTR name) {
  const wchar_t* file = SystemModuleName(module);
  if (!file || !name) return nullptr;
  std::wstring library = std::wstring(file).substr(std::wstring(file).find_last_of(L'\\') + 1);
  for (const auto& entry : kExports) {
    if (!EqualNoCase(entry.library, library)) continue;
    // A name whose value fits in 16 bits is an ordinal, not a pointer, and must not reach strcmp:
    // 680 in shell32.dll finds IsUserAnAdmin. Real names compare with case, unlike library names.
    if (IS_INTRESOURCE(name) ? entry.ordinal == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name))
                             : std::strcmp(entry.name, name) == 0)
      return entry.function;
  }
  return nullptr;
}

}  // namespace winlayer
