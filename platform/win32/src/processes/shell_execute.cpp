// ShellExecuteW/ShellExecuteExW: opening a program of an emulated drive. Other verbs and
// documents have no handler here (SE_ERR_NOASSOC).
#include <filesystem>

#include "core/unicode.h"
#include "processes/process_object.h"
#include "processes/program_search.h"
#include "processes/shell_execute.h"
#include "processes/start_program.h"
#include "win32/errors.h"
#include "win32/processes.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

constexpr INT_PTR kStarted = 42;  // any value above 32 means success

Outcome Failed(INT_PTR code, DWORD error) { return Outcome{code, error, nullptr}; }

// Only the second character is tested for a drive, so "C:tool.exe" counts as not relative, just
// like "\tool.exe" and "/tool.exe".
bool IsRelative(const std::wstring& path) {
  return !(path.size() > 1 && path[1] == L':') && !(path.size() > 0 && (path[0] == L'\\' || path[0] == L'/'));
}

// A dot followed by a later separator belongs to a folder name: "apps.exe\tool" has no extension
// and is no program, while "apps\tool.EXE" is one.
bool IsProgram(const std::wstring& path) {
  auto dot = path.find_last_of(L'.');
  if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos) return false;
  std::wstring extension = path.substr(dot);
  return EqualNoCase(extension, L".exe") || EqualNoCase(extension, L".com");
}

}  // namespace

// Checks run from cheap to costly: verb, file name, existence, file type, then the start itself.
// The first that fails decides the code, so a missing document reports "not found" rather than "no
// association".
Outcome ShellOpen(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, const void* environment) {
  if (verb && *verb && !EqualNoCase(verb, L"open") && !EqualNoCase(verb, L"runas"))
    return Failed(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (!file || !*file) return Failed(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  std::wstring path = file;
  if (IsRelative(path) && folder && *folder) path = std::wstring(folder) + L"\\" + path;
  std::error_code ec;
  auto host = HostPathOf(path);
  // The ".exe" is tried only when the name as given does not exist and does not already end like a
  // program: "tool" becomes "tool.exe", but a missing "tool.com" is not retried. Both path and
  // host change together, since the command line is built from path.
  if (host && !fs::exists(*host, ec) && !IsProgram(path)) {
    auto withExe = HostPathOf(path + L".exe");
    if (withExe && fs::exists(*withExe, ec)) {
      path += L".exe";
      host = withExe;
    }
  }
  if (!host || !fs::exists(*host, ec)) {
    // A path that maps to no host path, or whose parent is no folder, reports a missing path; a
    // missing file in an existing folder reports a missing file.
    bool folderMissing = !host || !fs::is_directory(host->parent_path(), ec);
    return folderMissing ? Failed(SE_ERR_PNF, ERROR_PATH_NOT_FOUND) : Failed(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  }
  if (fs::is_directory(*host, ec) || !IsProgram(path)) return Failed(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);

  // The quotes keep a path with blanks in one piece when StartProgram splits the line into
  // arguments.
  std::wstring line = L"\"" + path + L"\"";
  if (parameters && *parameters) line += L" " + std::wstring(parameters);
  DWORD error = ERROR_SUCCESS;
  // An empty folder is passed as null, which StartProgram skips; an empty string would be checked
  // as a folder. Flags of 0 mean an ANSI environment block and a child that is not held at its
  // start gate.
  auto started = StartProgram(path.c_str(), line.c_str(), folder && *folder ? folder : nullptr, environment, 0, &error);
  if (!started) {
    // The codes returned here are 32 or below, which callers of ShellExecuteW take as failure; the
    // full Windows error travels beside them.
    switch (error) {
      case ERROR_FILE_NOT_FOUND: return Failed(SE_ERR_FNF, error);
      case ERROR_PATH_NOT_FOUND:
      case ERROR_DIRECTORY: return Failed(SE_ERR_PNF, error);
      case ERROR_BAD_EXE_FORMAT: return Failed(ERROR_BAD_FORMAT, error);
      default: return Failed(SE_ERR_ACCESSDENIED, error);
    }
  }
  return Outcome{kStarted, ERROR_SUCCESS, started->child};
}

}  // namespace winlayer

using namespace winlayer;

HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters, LPCWSTR lpDirectory,
                               INT) {
  Outcome outcome = ShellOpen(lpOperation, lpFile, lpParameters, lpDirectory, nullptr);
  if (outcome.error != ERROR_SUCCESS) SetLastError(outcome.error);
  return reinterpret_cast<HINSTANCE>(outcome.code);
}

BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* pExecInfo) {
  if (!pExecInfo || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Outcome outcome =
      ShellOpen(pExecInfo->lpVerb, pExecInfo->lpFile, pExecInfo->lpParameters, pExecInfo->lpDirectory, nullptr);
  pExecInfo->hInstApp = reinterpret_cast<HINSTANCE>(outcome.code);
  // Cleared before the error check, so a failed call, or one that did not ask for a handle, leaves
  // no stale value from the caller's structure.
  pExecInfo->hProcess = nullptr;
  if (outcome.error != ERROR_SUCCESS) {
    SetLastError(outcome.error);
    return FALSE;
  }
  // The handle is made only on request, because the caller then has to close it.
  if (pExecInfo->fMask & SEE_MASK_NOCLOSEPROCESS)
    pExecInfo->hProcess =
        InsertHandle(std::make_shared<ProcessObject>(outcome.child->Key(), -1, PROCESS_ALL_ACCESS, outcome.child));
  return TRUE;
}
