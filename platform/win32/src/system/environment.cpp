// Environment variables. The machine defines the Windows ones (USERPROFILE, APPDATA,
// ProgramFiles, TEMP ...) from its settings; they hide host variables of the same name
// unless this process set them with SetEnvironmentVariableW. Other names are the host's
// environment; names compare without regard to case.
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/machine.h"
#include "core/unicode.h"
#include "shell/known_folders.h"
#include "text/buffers.h"
#include "win32/errors.h"
#include "win32/shellfolders.h"
#include "win32/system.h"

extern char** environ;

namespace {

std::wstring Upper(std::wstring text) {
  for (auto& c : text) c = winlayer::UpperChar(c);
  return text;
}

// Built afresh for each lookup that no override answers. The keys must be upper-case, because
// Lookup searches with an upper-cased name.
std::map<std::wstring, std::wstring> MachineVariables() {
  const auto& m = winlayer::CurrentMachine();
  // The result is dereferenced unchecked, so use only folder ids that KnownFolderPath can resolve.
  auto folder = [&](int csidl) { return *winlayer::KnownFolderPath(m, csidl); };
  std::map<std::wstring, std::wstring> vars;
  char host[256] = {};
  // One byte is held back so that the zeroed buffer still ends in NUL if the host name is cut off.
  gethostname(host, sizeof(host) - 1);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  vars[L"ALLUSERSPROFILE"] = folder(CSIDL_COMMON_APPDATA);
  vars[L"APPDATA"] = folder(CSIDL_APPDATA);
  vars[L"COMMONPROGRAMFILES"] = folder(CSIDL_PROGRAM_FILES_COMMON);
  vars[L"COMPUTERNAME"] = Upper(winlayer::FromUtf8(host));
  vars[L"COMSPEC"] = folder(CSIDL_SYSTEM) + L"\\cmd.exe";
  vars[L"HOMEDRIVE"] = L"C:";
  // Drops the drive, which HOMEDRIVE carries: C:\Users\me gives \Users\me.
  vars[L"HOMEPATH"] = folder(CSIDL_PROFILE).substr(2);
  vars[L"LOCALAPPDATA"] = folder(CSIDL_LOCAL_APPDATA);
  // sysconf returns -1 when it cannot tell, and then one processor is reported.
  vars[L"NUMBER_OF_PROCESSORS"] = std::to_wstring(processors > 0 ? processors : 1);
  vars[L"OS"] = L"Windows_NT";
  vars[L"PROCESSOR_ARCHITECTURE"] = L"x86";
  vars[L"PROGRAMDATA"] = folder(CSIDL_COMMON_APPDATA);
  vars[L"PROGRAMFILES"] = folder(CSIDL_PROGRAM_FILES);
  vars[L"PUBLIC"] = L"C:\\Users\\Public";
  vars[L"SYSTEMDRIVE"] = L"C:";
  vars[L"SYSTEMROOT"] = folder(CSIDL_WINDOWS);
  vars[L"TEMP"] = winlayer::TempFolderPath(m);
  vars[L"TMP"] = winlayer::TempFolderPath(m);
  vars[L"USERNAME"] = m.userName;
  vars[L"USERPROFILE"] = folder(CSIDL_PROFILE);
  vars[L"WINDIR"] = folder(CSIDL_WINDOWS);
  if (m.x64) {
    // Together with PROCESSOR_ARCHITECTURE = x86, this is what a 32-bit program sees on 64-bit
    // Windows.
    vars[L"PROCESSOR_ARCHITEW6432"] = L"AMD64";
    vars[L"PROGRAMFILES(X86)"] = folder(CSIDL_PROGRAM_FILESX86);
    vars[L"PROGRAMW6432"] = L"C:\\Program Files";
    vars[L"COMMONPROGRAMFILES(X86)"] = folder(CSIDL_PROGRAM_FILES_COMMONX86);
  }
  return vars;
}

// Guards g_overrides.
std::mutex g_lock;
// An entry without a value is not the same as no entry: it hides a machine or host variable of
// that name, whereas a missing entry lets the search go on.
std::map<std::wstring, std::optional<std::wstring>> g_overrides;  // upper-case name: value or deleted

std::optional<std::wstring> HostVariable(const std::wstring& upperName) {
  for (char** entry = environ; entry && *entry; ++entry) {
    std::wstring text = winlayer::FromUtf8(*entry);
    // The search starts at 1 because a name may itself begin with '=': in "=C:=C:\dir" the name is
    // "=C:". Entries without a later '=' are skipped.
    size_t equals = text.find(L'=', 1);
    // When host names differ only in case, the first one in the environment wins.
    if (equals != std::wstring::npos && Upper(text.substr(0, equals)) == upperName) return text.substr(equals + 1);
  }
  return std::nullopt;
}

std::optional<std::wstring> Lookup(const std::wstring& name) {
  std::wstring upper = Upper(name);
  {
    std::lock_guard guard(g_lock);
    auto it = g_overrides.find(upper);
    // Returns here for a deleted variable too, with nullopt, so its machine or host value does not
    // come back.
    if (it != g_overrides.end()) return it->second;
  }
  auto vars = MachineVariables();
  auto it = vars.find(upper);
  if (it != vars.end()) return it->second;
  return HostVariable(upper);
}

}  // namespace

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize) {
  if (!lpName || !*lpName) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  auto value = Lookup(lpName);
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return winlayer::CopyOrNeeded(*value, lpBuffer, nSize);
}

BOOL WINAPI SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue) {
  if (!lpName || !*lpName || std::wstring_view(lpName).find(L'=') != std::wstring_view::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string hostName = winlayer::ToUtf8(lpName);
  // The host environment is changed as well, so code that calls getenv sees the new value.
  if (lpValue)
    setenv(hostName.c_str(), winlayer::ToUtf8(lpValue).c_str(), 1);
  else
    unsetenv(hostName.c_str());
  std::lock_guard guard(g_lock);
  // Only a null lpValue deletes; an empty string is stored as an empty value.
  g_overrides[Upper(lpName)] = lpValue ? std::optional<std::wstring>(lpValue) : std::nullopt;
  return TRUE;
}

DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
  if (!lpSrc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring source = lpSrc, result;
  for (size_t i = 0; i < source.size();) {
    // A % with no partner is copied as an ordinary character.
    size_t close = source[i] == L'%' ? source.find(L'%', i + 1) : std::wstring::npos;
    if (close == std::wstring::npos) {
      result += source[i++];
      continue;
    }
    std::wstring name = source.substr(i + 1, close - i - 1);
    // With NO undefined, "%NO%TEMP%" first copies "%NO" and then expands %TEMP%. An empty name is
    // never looked up, so "%%" stays "%%". Inserted values are not scanned again.
    auto value = name.empty() ? std::nullopt : Lookup(name);
    if (value) {
      result += *value;
      i = close + 1;
    } else {
      result += source.substr(i, close - i);  // an unknown name stays; its closing % may open the next
      i = close;
    }
  }
  // Counts the closing NUL and is returned whether or not the text was copied. A result above
  // nSize tells the caller that the buffer was left untouched and how large it must be.
  DWORD needed = static_cast<DWORD>(result.size() + 1);
  if (lpDst && nSize >= needed) winlayer::CopyTruncated(result, lpDst, nSize);
  return needed;
}

BOOL WINAPI GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) {
  std::wstring name = *Lookup(L"COMPUTERNAME");
  if (!nSize) return FALSE;
  // The size reported on failure includes the NUL, the one on success does not. For the name HOST
  // a buffer of 4 fails and sets 5, while a buffer of 5 succeeds and sets 4.
  if (!lpBuffer || *nSize <= name.size()) {
    *nSize = static_cast<DWORD>(name.size() + 1);
    SetLastError(111 /* ERROR_BUFFER_OVERFLOW */);
    return FALSE;
  }
  winlayer::CopyTruncated(name, lpBuffer, *nSize);
  *nSize = static_cast<DWORD>(name.size());
  return TRUE;
}

BOOL WINAPI GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
  const std::wstring& name = winlayer::CurrentMachine().userName;
  if (!pcbBuffer) return FALSE;
  // Unlike GetComputerNameW, the reported size includes the NUL on success as well: a four-letter
  // name gives 5 either way.
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!lpBuffer || *pcbBuffer < needed) {
    *pcbBuffer = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  winlayer::CopyTruncated(name, lpBuffer, *pcbBuffer);
  *pcbBuffer = needed;
  return TRUE;
}
