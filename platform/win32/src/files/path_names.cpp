// GetFullPathNameW, the temporary folder and file names, and the current folder.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <filesystem>

#include "core/machine.h"
#include "core/paths.h"
#include "files/host_errors.h"
#include "files/resolve.h"
#include "shell/known_folders.h"
#include "text/buffers.h"
#include "win32/errors.h"
#include "win32/files.h"
#include "win32/handles.h"

namespace {

bool EndsWithSeparator(std::wstring_view text) { return !text.empty() && (text.back() == L'\\' || text.back() == L'/'); }

}  // namespace

DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  auto parsed = winlayer::ParseWindowsPath(lpFileName);
  if (!parsed) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::wstring full = winlayer::FormatWindowsPath(*parsed);
  // "C:\a\" keeps its closing separator. A root has no components and is left as formatted, so no
  // second separator is added.
  if (EndsWithSeparator(lpFileName) && !parsed->components.empty()) full += L'\\';
  DWORD result = winlayer::CopyOrNeeded(full, lpBuffer, nBufferLength);
  // A result below the buffer length means the path was copied, so a pointer into lpBuffer is
  // valid. For "C:\a\b.txt" the last separator is at index 4 and the file part starts at 5; for
  // "C:\a\" index 5 is the end, which gives null.
  if (lpFilePart && result < nBufferLength) {
    size_t last = full.find_last_of(L'\\');
    *lpFilePart = last + 1 < full.size() ? lpBuffer + last + 1 : nullptr;
  }
  return result;
}

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::wstring folder = winlayer::TempFolderPath(winlayer::CurrentMachine());
  // Creates the folder on demand. A failure stays in ec and the path is returned all the same.
  if (auto host = winlayer::HostPath(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(*host, ec);
  }
  return winlayer::CopyOrNeeded(folder + L"\\", lpBuffer, nBufferLength);
}

// With a nonzero uUnique the name is only composed, without creating or checking a file. With
// zero, numbers are tried until a new empty file can be created, and that file stays to reserve
// the name.
UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring folder = lpPathName;
  if (!EndsWithSeparator(folder)) folder += L'\\';
  std::wstring prefix = lpPrefixString ? std::wstring(lpPrefixString).substr(0, 3) : L"";
  // The process id and a stack address spread the starting points of different callers; uniqueness
  // itself rests on CREATE_NEW below.
  UINT start = uUnique ? uUnique : static_cast<UINT>(getpid() ^ (reinterpret_cast<uintptr_t>(&folder) >> 4));
  for (UINT attempt = 0; attempt < 0x10000; ++attempt) {
    // The number wraps within 16 bits, so 0xFFFF is followed by 0, which is skipped because a
    // return of 0 means failure.
    UINT unique = (uUnique ? uUnique : start + attempt) & 0xFFFF;
    if (!unique) continue;
    wchar_t name[16];
    std::swprintf(name, 16, L"%X.TMP", unique);
    std::wstring candidate = folder + prefix + name;
    if (uUnique) {
      winlayer::CopyTruncated(candidate, lpTempFileName, MAX_PATH);
      return uUnique;
    }
    // CREATE_NEW tests and creates in one step, so two processes cannot both get the same name.
    HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      winlayer::CopyTruncated(candidate, lpTempFileName, MAX_PATH);
      return unique;
    }
    // Just a taken name is worth another number; an error such as a missing folder would repeat on
    // each attempt.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::error_code ec;
  // A failed current_path gives an empty path, and a host folder may have no Windows name; either
  // way the check below handles a null result.
  auto current = winlayer::WindowsPath(std::filesystem::current_path(ec));
  if (!current) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  return winlayer::CopyOrNeeded(*current, lpBuffer, nBufferLength);
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName) {
  auto path = winlayer::ResolveArgument(lpPathName);
  if (!path) return FALSE;
  // Changes the folder of the whole process, which GetCurrentDirectoryW reads back from the host.
  if (chdir(path->host.c_str()) != 0) {
    int err = errno;
    SetLastError(err == ENOENT ? ERROR_FILE_NOT_FOUND : err == ENOTDIR ? ERROR_DIRECTORY : winlayer::Win32ErrorFromErrno(err));
    return FALSE;
  }
  return TRUE;
}
