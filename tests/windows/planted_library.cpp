// A library planted beside a program, for the Wine checks: copied under the names of
// system libraries (uxtheme.dll, version.dll ...). Loaded into a process, it leaves a file
// "<its own path>.loaded" naming that process's program, and stays loaded.
#include "win32/api.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  WCHAR self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(instance, self, MAX_PATH - 8);
  if (length == 0 || length >= MAX_PATH - 8) return TRUE;
  lstrcatW(self, L".loaded");
  HANDLE marker = CreateFileW(self, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE) return TRUE;
  WCHAR program[MAX_PATH] = {};
  const DWORD programLength = GetModuleFileNameW(nullptr, program, MAX_PATH);
  char line[4 * MAX_PATH] = {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, program, static_cast<int>(programLength), line, sizeof line - 1,
                                        nullptr, nullptr);
  line[bytes > 0 ? bytes : 0] = '\n';
  DWORD written = 0;
  WriteFile(marker, line, static_cast<DWORD>(bytes > 0 ? bytes + 1 : 1), &written, nullptr);
  CloseHandle(marker);
  return TRUE;
}
