#include "MiniDump_win.h"

#include <dbghelp.h>

#include <ctime>

namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

MiniDumpWriteDumpFunction g_writeDump = nullptr;
HANDLE g_folder = INVALID_HANDLE_VALUE;

std::wstring Wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

// By its full path in the system folder: a dbghelp.dll beside the program is never loaded.
void PrepareMiniDump() {
  if (g_writeDump) return;
  WCHAR system[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring file = std::wstring(system, length) + L"\\dbghelp.dll";
  HMODULE dbghelp = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (dbghelp)
    g_writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

bool HoldDumpFolder(const std::string& folder) {
  const std::wstring path = Wide(folder);
  if (g_folder != INVALID_HANDLE_VALUE) CloseHandle(g_folder);
  g_folder = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    CreateDirectoryW(path.c_str(), nullptr);
    // Opened as itself (a link is not followed) and without sharing deletion.
    HANDLE held = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = GetFileInformationByHandle(held, &info) != FALSE;
    const DWORD attributes = info.dwFileAttributes;
    if (known && (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      g_folder = held;
      return true;
    }
    CloseHandle(held);
    if (!known) return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      RemoveDirectoryW(path.c_str());  // a folder link or junction: the link goes
    else
      DeleteFileW(path.c_str());
  }
  return false;
}

bool WriteMiniDump(const std::string& folder, const std::string& name, EXCEPTION_POINTERS* exception,
                   std::wstring& path) {
  if (!g_writeDump) return false;
  path = Wide(folder) + L"\\" + Wide(name) + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(static_cast<long long>(std::time(nullptr))) + L".dmp";
  if (g_folder == INVALID_HANDLE_VALUE) return false;
  const auto create = [&path] {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  HANDLE file = create();
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && DeleteFileW(path.c_str())) file = create();
  if (file == INVALID_HANDLE_VALUE) return false;
  MINIDUMP_EXCEPTION_INFORMATION info = {GetCurrentThreadId(), exception, FALSE};
  BOOL written = g_writeDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                             static_cast<MINIDUMP_TYPE>(MiniDumpWithThreadInfo | MiniDumpWithUnloadedModules),
                             exception ? &info : nullptr, nullptr, nullptr);
  CloseHandle(file);
  if (!written) DeleteFileW(path.c_str());
  return written != FALSE;
}
