// Paths of the client's data folders below the shell's application-data folders.
#include "support/data_folders.h"

#include "win32/api.h"

namespace {

constexpr const wchar_t* kDataFolderName = L"CorvexaData";

// Never doubles an existing backslash; an empty path becomes a lone "\".
std::wstring WithBackslash(std::wstring path, bool backslash) {
  if (backslash && (path.empty() || path.back() != L'\\')) path += L'\\';
  return path;
}

// <shell folder>\CorvexaData; just "CorvexaData" when the shell cannot name the folder.
std::wstring ShellDataFolder(int csidl, bool backslash) {
  wchar_t buffer[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE);
  // PathAppendW adds the separator itself and expects a buffer of MAX_PATH characters, which is
  // why this works on an array rather than a string.
  PathAppendW(buffer, kDataFolderName);
  if (backslash) PathAddBackslashW(buffer);
  return buffer;
}

// Asks for the parent with its backslash so the name can simply be appended: "logs" with backslash
// true ends in "CorvexaData\logs\".
std::wstring DataSubfolder(const wchar_t* name, bool backslash) {
  return WithBackslash(GetDataFolder(true) + name, backslash);
}

}  // namespace

// Roaming data belongs to the current user, whereas the common folder below is shared by all
// users.
std::wstring GetDataFolder(bool backslash) { return ShellDataFolder(CSIDL_APPDATA, backslash); }

std::wstring GetCommonDataFolder(bool backslash) { return ShellDataFolder(CSIDL_COMMON_APPDATA, backslash); }

std::wstring GetLogFolder(bool backslash) { return DataSubfolder(L"logs", backslash); }

std::wstring GetCacheFolder(bool backslash) { return DataSubfolder(L"Cache", backslash); }

std::wstring GetUpdateFolder(bool backslash) { return DataSubfolder(L"update", backslash); }

std::wstring GetUploadFolder(bool backslash) { return DataSubfolder(L"upload", backslash); }

std::wstring GetConfigIniPath() { return GetDataFolder(false) + L"\\config.ini"; }
