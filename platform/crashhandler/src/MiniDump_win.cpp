/*
 * Writes a minidump of the current process into a folder held open since preparation.
 * PrepareMiniDump and HoldDumpFolder fill the two globals, a function pointer and a folder handle,
 * and WriteMiniDump refuses to work until both are set. Links are handled by opening the name
 * itself, looking at what the handle refers to and deleting through that same handle.
 */
#include "MiniDump_win.h"

#include <dbghelp.h>

#include <ctime>

namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

// Points into dbghelp.dll, which is therefore never unloaded here.
MiniDumpWriteDumpFunction g_writeDump = nullptr;
// Not used to open the dump file; holding it keeps the folder in place, and WriteMiniDump checks
// that it is held.
HANDLE g_folder = INVALID_HANDLE_VALUE;

// The first call measures and the second converts. Lengths are passed explicitly, so no terminator
// is counted; empty text gives an empty string.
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
  // When the buffer is too small the call returns the size it needs, hence the upper check as well
  // as the one for 0.
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring file = std::wstring(system, length) + L"\\dbghelp.dll";
  // With this flag and a full path, the library's own dependencies are looked up from its folder
  // first.
  HMODULE dbghelp = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (dbghelp)
    g_writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

namespace {

// What a handle opened as itself (a link not followed) refers to.
struct Entry {
  // Whoever receives the entry closes this handle; OpenAsItself has already closed it when it
  // reports failure.
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD attributes = 0;
  // The name is a link although the handle is not: the system opened through the link (Wine
  // does for links of the host's file system, which it still names reparse points).
  bool openedThroughLink = false;
};

// Backup semantics are needed to open a folder at all, and the reparse flag opens a link rather
// than its target. Deletion is not shared, so while the handle is open others can neither rename
// nor delete the entry.
Entry OpenAsItself(const std::wstring& path, DWORD access) {
  Entry entry;
  entry.handle = CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  BY_HANDLE_FILE_INFORMATION info = {};
  if (entry.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(entry.handle, &info)) {
    if (entry.handle != INVALID_HANDLE_VALUE) CloseHandle(entry.handle);
    entry.handle = INVALID_HANDLE_VALUE;
    return entry;
  }
  entry.attributes = info.dwFileAttributes;
  const DWORD named = GetFileAttributesW(path.c_str());
  // Compares what the handle shows with what the name shows. A name whose attributes cannot be
  // read counts as a link, so the doubtful case is refused.
  entry.openedThroughLink = !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                            (named == INVALID_FILE_ATTRIBUTES || (named & FILE_ATTRIBUTE_REPARSE_POINT));
  return entry;
}

// Deletes a link or file in the way through its own handle; false for anything else.
bool DeleteInTheWay(const std::wstring& path) {
  Entry entry = OpenAsItself(path, DELETE);
  if (entry.handle == INVALID_HANDLE_VALUE) return false;
  const bool link = (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // The deletion takes effect when the handle closes, and it hits the very object whose attributes
  // were checked. An entry opened through a link is left alone, since the handle would delete the
  // target.
  FILE_DISPOSITION_INFO disposition = {TRUE};
  const bool deleted = !entry.openedThroughLink && (link || !(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) &&
                       SetFileInformationByHandle(entry.handle, FileDispositionInfo, &disposition, sizeof disposition);
  CloseHandle(entry.handle);
  return deleted;
}

}  // namespace

bool HoldDumpFolder(const std::string& folder) {
  const std::wstring path = Wide(folder);
  // A repeated call lets go of the earlier folder first, so after a failure no folder is held.
  if (g_folder != INVALID_HANDLE_VALUE) CloseHandle(g_folder);
  g_folder = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The result is ignored because an existing folder also makes this fail; the open below
    // decides what is really there.
    CreateDirectoryW(path.c_str(), nullptr);
    // Held without sharing deletion: it cannot be renamed or replaced while the process runs.
    Entry entry = OpenAsItself(path, FILE_LIST_DIRECTORY);
    if (entry.handle == INVALID_HANDLE_VALUE) return false;
    const bool folderOfItsOwn = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                !(entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !entry.openedThroughLink;
    if (folderOfItsOwn) {
      g_folder = entry.handle;
      return true;
    }
    // Must come before the deletion: this handle does not share deletion, so opening the entry for
    // DELETE would fail.
    CloseHandle(entry.handle);
    if (!DeleteInTheWay(path)) return false;
  }
  return false;
}

bool WriteMiniDump(const std::string& folder, const std::string& name, EXCEPTION_POINTERS* exception,
                   std::wstring& path) {
  if (!g_writeDump) return false;
  path = Wide(folder) + L"\\" + Wide(name) + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(static_cast<long long>(std::time(nullptr))) + L".dmp";
  if (g_folder == INVALID_HANDLE_VALUE) return false;
  // CREATE_NEW fails if the name exists, and share mode 0 keeps others from opening the file while
  // it is written.
  const auto create = [&path] {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  };
  HANDLE file = create();
  // The name repeats when the same process dumps twice within a second; the older file is then
  // replaced.
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && DeleteInTheWay(path)) file = create();
  if (file == INVALID_HANDLE_VALUE) return false;
  // Names the calling thread as the faulting one, so the call must come from the thread that
  // raised the exception. FALSE says the pointers belong to this process.
  MINIDUMP_EXCEPTION_INFORMATION info = {GetCurrentThreadId(), exception, FALSE};
  BOOL written = g_writeDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                             static_cast<MINIDUMP_TYPE>(MiniDumpWithThreadInfo | MiniDumpWithUnloadedModules),
                             exception ? &info : nullptr, nullptr, nullptr);
  CloseHandle(file);
  // Works only after CloseHandle, as the file was opened without any sharing.
  if (!written) DeleteFileW(path.c_str());
  return written != FALSE;
}
