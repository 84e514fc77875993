/*
 * Builds the ordered list of paths to try for a bare library name, from settings the process can
 * change at run time. SetDefaultDllDirectories and SetDllDirectoryW store those settings under
 * g_lock, and LibrarySearchPaths reads both under the same lock before it assembles the folders.
 * It does not check that the files exist; that is left to the caller.
 */
#include "system/library_search.h"

#include <mutex>
#include <optional>

#include "win32/errors.h"
#include "win32/files.h"
#include "win32/system.h"

namespace winlayer {
namespace {

constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                               LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
constexpr wchar_t kSystemFolder[] = L"C:\\Windows\\System32";
constexpr wchar_t kWindowsFolder[] = L"C:\\Windows";

std::mutex g_lock;
DWORD g_defaultFlags = 0;                     // 0: the standard order
// Three states matter: no value keeps the current folder in the search, an empty string removes
// it, and other text is searched in its place.
std::optional<std::wstring> g_dllDirectory;  // SetDllDirectoryW's folder; empty: current folder removed

std::wstring ProgramFolder() {
  wchar_t path[4 * MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, 4 * MAX_PATH);
  const std::wstring program(path, length);
  const size_t slash = program.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
}

std::wstring CurrentFolder() {
  wchar_t path[4 * MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryW(4 * MAX_PATH, path);
  return length > 0 && length < 4 * MAX_PATH ? std::wstring(path, length) : std::wstring();
}

}  // namespace

std::vector<std::wstring> LibrarySearchPaths(const std::wstring& name) {
  DWORD flags = 0;
  std::optional<std::wstring> dllDirectory;
  {
    // Both settings are copied in one locked step, so the list reflects a consistent pair and the
    // folder queries below run without the lock.
    std::lock_guard guard(g_lock);
    flags = g_defaultFlags;
    dllDirectory = g_dllDirectory;
  }
  std::vector<std::wstring> folders;
  if (flags != 0) {
    // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS stands for the three other flags together, so it is tested
    // beside each of them.
    if (flags & (LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
      folders.push_back(ProgramFolder());
    if ((flags & (LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) && dllDirectory &&
        !dllDirectory->empty())
      folders.push_back(*dllDirectory);
    if (flags & (LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) folders.push_back(kSystemFolder);
  } else {
    folders.push_back(ProgramFolder());
    if (dllDirectory && !dllDirectory->empty()) folders.push_back(*dllDirectory);
    folders.push_back(kSystemFolder);
    folders.push_back(kWindowsFolder);
    if (!dllDirectory) folders.push_back(CurrentFolder());
  }
  std::vector<std::wstring> paths;
  // A folder that could not be determined is an empty string; skipping it avoids a path such as
  // "\name".
  for (const auto& folder : folders)
    if (!folder.empty()) paths.push_back(folder + L"\\" + name);
  return paths;
}

}  // namespace winlayer

using namespace winlayer;

BOOL WINAPI SetDefaultDllDirectories(DWORD DirectoryFlags) {
  // Zero is refused because g_defaultFlags uses it to mean the standard order.
  if (DirectoryFlags == 0 || (DirectoryFlags & ~kSearchFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(g_lock);
  g_defaultFlags = DirectoryFlags;
  return TRUE;
}

BOOL WINAPI SetDllDirectoryW(LPCWSTR lpPathName) {
  std::lock_guard guard(g_lock);
  if (lpPathName)
    g_dllDirectory = std::wstring(lpPathName);
  else
    g_dllDirectory.reset();
  return TRUE;
}

UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  const UINT length = static_cast<UINT>(sizeof(kSystemFolder) / sizeof(wchar_t) - 1);
  // The folder has 19 characters, so a buffer of 19 or fewer gets nothing and the result is 20,
  // the size with the zero. A larger one is filled and the result is 19.
  if (!lpBuffer || uSize <= length) return length + 1;
  for (UINT i = 0; i <= length; ++i) lpBuffer[i] = kSystemFolder[i];
  return length;
}
