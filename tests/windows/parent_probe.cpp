// For the Wine checks: writes the file name of the program that started it (its parent
// process, from a Toolhelp snapshot) into "<its own path>.parent".
#include <string>

#include "win32/api.h"

// Walks the process snapshot twice, since the parent's entry may be listed before or after this
// process's own: the first pass finds the parent's id, the second its file name. The name stays
// "?" when no entry has that id.
int main() {
  const DWORD self = GetCurrentProcessId();
  DWORD parent = 0;
  std::wstring parentName = L"?";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize holds the structure's size.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == parent) parentName = entry.szExeFile;
  CloseHandle(snapshot);

  WCHAR path[MAX_PATH] = {};
  // The 8 characters held back fit ".parent" (7) and its terminator. A path cut to the limit
  // returns the limit itself, so the check below rejects it.
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH - 8);
  if (length == 0 || length >= MAX_PATH - 8) return 1;
  lstrcatW(path, L".parent");
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  char text[MAX_PATH * 4] = {};
  // With -1 as length the count includes the terminator, which the write leaves out.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, parentName.c_str(), -1, text, sizeof text, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(file, text, bytes > 1 ? static_cast<DWORD>(bytes - 1) : 0, &written, nullptr);
  CloseHandle(file);
  return 0;
}
