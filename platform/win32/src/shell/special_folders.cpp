// SHGetSpecialFolderPathW, SHGetFolderPathW, SHCreateDirectoryExW and IsUserAnAdmin.
#include <string>

#include "core/machine.h"
#include "processes/user_token.h"
#include "shell/known_folders.h"
#include "text/buffers.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/pathfuncs.h"
#include "win32/shellfolders.h"

namespace {

// Creates every missing folder of a full path, one level at a time (so each new folder
// takes its parent's inheritable rights). ERROR_SUCCESS or the first failure.
DWORD CreateFolderChain(const std::wstring& path) {
  // Skips "C:\" so that the drive root is not treated as a folder to create. For "C:\a\b" the
  // prefixes tried are "C:\a" and "C:\a\b".
  size_t start = path.size() >= 3 && path[1] == L':' ? 3 : 0;
  for (size_t cut = path.find(L'\\', start);; cut = path.find(L'\\', cut + 1)) {
    std::wstring prefix = path.substr(0, cut);
    // A leading backslash gives an empty first prefix, which is skipped. ERROR_ALREADY_EXISTS is
    // accepted because another process may create the folder between the check and the call.
    if (!prefix.empty() && GetFileAttributesW(prefix.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return GetLastError();
    // Tested after the work, so the full path is handled too, and before the loop step, where npos
    // + 1 would wrap to 0 and start over.
    if (cut == std::wstring::npos) return ERROR_SUCCESS;
  }
}

}  // namespace

HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath) {
  // Emptied first, so the failures below leave an empty string in the caller's buffer.
  if (pszPath) pszPath[0] = 0;
  // The flag bits are removed only for the lookup; csidl keeps them for the tests below.
  auto folder = winlayer::KnownFolderPath(winlayer::CurrentMachine(), csidl & ~CSIDL_FLAG_MASK);
  if (!folder || !pszPath) return E_INVALIDARG;
  DWORD attributes = GetFileAttributesW(folder->c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (!exists && (csidl & CSIDL_FLAG_CREATE)) {
    if (DWORD error = CreateFolderChain(*folder)) return HRESULT_FROM_WIN32(error);
    exists = true;
  }
  if (!exists && !(csidl & CSIDL_FLAG_DONT_VERIFY)) return E_FAIL;
  // No buffer size is passed in, so the caller must provide room for MAX_PATH characters.
  winlayer::CopyTruncated(*folder, pszPath, MAX_PATH);
  return S_OK;
}

BOOL WINAPI SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate) {
  return SHGetFolderPathW(hwnd, csidl | (fCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, pszPath) == S_OK;
}

// The result is a Win32 error code, neither an HRESULT nor a BOOL, so 0 means the folder was
// created.
int WINAPI SHCreateDirectoryExW(HWND, LPCWSTR pszPath, const SECURITY_ATTRIBUTES*) {
  if (!pszPath || PathIsRelativeW(pszPath)) return ERROR_BAD_PATHNAME;
  // Trailing backslashes are dropped down to a length of 3, which turns "C:\a\" into "C:\a" but
  // keeps "C:\".
  std::wstring path = pszPath;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  DWORD error = CreateFolderChain(path);
  SetLastError(error);
  return static_cast<int>(error);
}

// An administrator whose process runs with the limited token gets FALSE.
BOOL WINAPI IsUserAnAdmin() { return winlayer::CurrentMachine().isAdmin && !winlayer::HasLimitedToken(); }
