/*
 * Finds the host file for a program to start and its Windows path. FindProgram picks the candidate
 * names, Probe turns each into full paths and takes the first that is a regular file, and
 * HostPathOf maps a Windows path to the host. When nothing matches, MissingError tells a missing
 * folder from a missing file.
 */
#include "processes/program_search.h"

#include <unistd.h>

#include <vector>

#include "core/paths.h"
#include "win32/errors.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

bool HasFolder(const std::wstring& name) {
  return name.find_first_of(L"\\/") != std::wstring::npos || (name.size() > 1 && name[1] == L':');
}

// Only the part after the last separator counts: v1.2\tool has no extension and can get .exe,
// while a name ending in a dot counts as having one.
bool HasExtension(const std::wstring& name) {
  size_t start = name.find_last_of(L"\\/:");
  start = start == std::wstring::npos ? 0 : start + 1;
  return name.find(L'.', start) != std::wstring::npos;
}

std::vector<std::wstring> SearchFolders() {
  std::vector<std::wstring> folders;
  std::error_code ec;
  // The order matters: this program's own folder comes before the current one. A folder without a
  // Windows path is left out.
  if (auto self = WindowsPath(fs::read_symlink("/proc/self/exe", ec).parent_path())) folders.push_back(*self);
  if (auto current = WindowsPath(fs::current_path(ec))) folders.push_back(*current);
  return folders;
}

// The program a name stands for, when it exists as a file.
std::optional<FoundProgram> Probe(std::wstring name, bool appendExe) {
  if (appendExe && !HasExtension(name)) name += L".exe";
  std::vector<std::wstring> candidates;
  if (HasFolder(name)) {
    candidates.push_back(name);
  } else {
    for (const auto& folder : SearchFolders()) candidates.push_back(folder + L"\\" + name);
  }
  for (const auto& candidate : candidates) {
    auto host = HostPathOf(candidate);
    std::error_code ec;
    // A folder with the same name does not count as a match, so the search goes on to the next
    // candidate.
    if (host && fs::is_regular_file(*host, ec)) {
      auto windows = WindowsPath(*host);
      // The path mapped back from the host is preferred; the candidate text serves when there is
      // no such mapping.
      return FoundProgram{windows ? *windows : candidate, *host};
    }
  }
  return std::nullopt;
}

DWORD MissingError(const std::wstring& name) {
  auto host = HostPathOf(name);
  std::error_code ec;
  // A name without a folder is taken from the current folder here, so it normally gives
  // ERROR_FILE_NOT_FOUND.
  if (host && !fs::is_directory(host->parent_path(), ec)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::optional<fs::path> HostPathOf(const std::wstring& windowsPath) {
  if (windowsPath.empty()) return std::nullopt;
  auto parsed = ParseWindowsPath(windowsPath);
  if (!parsed) return std::nullopt;
  // Without a drive the components are joined to the current folder: bin\a.exe in /work gives
  // /work/bin/a.exe.
  if (parsed->drive != 0) return HostPath(*parsed);
  std::error_code ec;
  fs::path host = fs::current_path(ec);
  for (const auto& component : parsed->components) host /= fs::path(component);
  return host;
}

std::optional<FoundProgram> FindProgram(LPCWSTR applicationName, LPCWSTR commandLine, DWORD* error) {
  if (applicationName) {
    if (auto found = Probe(applicationName, false)) return found;
    *error = MissingError(applicationName);
    return std::nullopt;
  }
  std::wstring line = commandLine ? commandLine : L"";
  size_t start = line.find_first_not_of(L" \t");
  if (start == std::wstring::npos) {
    *error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  if (line[start] == L'"') {
    size_t close = line.find(L'"', start + 1);
    // Without a closing quote the name runs to the end of the line.
    std::wstring name = line.substr(start + 1, close == std::wstring::npos ? std::wstring::npos : close - start - 1);
    if (auto found = Probe(name, true)) return found;
    *error = MissingError(name);
    return std::nullopt;
  }
  // Unquoted: try the text up to each blank, then the whole first word run.
  std::wstring last;
  // For C:\my app\run x this tries C:\my, then C:\my app\run, then the whole text, each with .exe
  // added when it has no extension. The last round has no further blank, so end is npos and the
  // loop stops.
  for (size_t end = line.find_first_of(L" \t", start);; end = line.find_first_of(L" \t", end + 1)) {
    last = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (auto found = Probe(last, true)) return found;
    if (end == std::wstring::npos) break;
  }
  // The error is judged by the first word alone. When no blank follows, the count is larger than
  // what is left and substr takes the rest.
  std::wstring first = line.substr(start, line.find_first_of(L" \t", start) - start);
  *error = MissingError(first);
  return std::nullopt;
}

}  // namespace winlayer
