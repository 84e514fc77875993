/*
 * Translates between Windows paths and host paths through the current machine's drive table. A
 * Windows path is first cut into a drive letter and clean components, then walked down the drive's
 * host folder one component at a time. The way back picks the drive whose folder contains the host
 * path and formats the remainder. The two directions meet in paths without a drive: these are
 * completed from the host's current folder, which is itself translated to a Windows path first.
 */
#include "core/paths.h"

#include <unistd.h>

#include <cwctype>

#include "core/machine.h"
#include "core/unicode.h"
#include "win32/errors.h"

namespace winlayer {
namespace fs = std::filesystem;
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A ".." at the root of the drive is dropped, so "C:\..\a" becomes "C:\a".
void Push(std::vector<std::wstring>& parts, std::wstring part) {
  if (part.empty() || part == L".") return;
  if (part == L"..") {
    if (!parts.empty()) parts.pop_back();
    return;
  }
  parts.push_back(std::move(part));
}

void SplitInto(std::wstring_view text, std::vector<std::wstring>& parts) {
  std::wstring current;
  for (wchar_t c : text) {
    if (IsSeparator(c)) {
      Push(parts, std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before it collects the next
      // component.
      current.clear();
    } else {
      current += c;
    }
  }
  Push(parts, std::move(current));
}

// The entry of `folder` whose name equals `name` without regard to case, preferring an exact match.
std::optional<fs::path> MatchEntry(const fs::path& folder, const std::wstring& name) {
  std::error_code ec;
  fs::path exact = folder / ToUtf8(name);
  // symlink_status doesn't follow links, so a dangling link still counts as an existing entry. A
  // hit here also saves reading the whole folder.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  // A folder that is missing or can't be read ends the loop through ec and counts as no match.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::wstring entry = FromUtf8(it->path().filename().string());
    if (EqualNoCase(entry, name)) return it->path();
  }
  return std::nullopt;
}

}  // namespace

std::optional<WinPath> ParseWindowsPath(std::wstring_view path) {
  if (path.substr(0, 4) == L"\\\\?\\") path.remove_prefix(4);
  WinPath result;
  if (path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0])) {
    result.drive = UpperChar(path[0]);
    SplitInto(path.substr(2), result.components);
    return result;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;  // UNC
  if (!path.empty() && IsSeparator(path[0])) {
    // Rooted without a drive: the drive of the current folder.
    auto cwd = WindowsPath(fs::current_path());
    if (!cwd) return std::nullopt;
    // WindowsPath returns text that begins with the drive letter, so index 0 is enough.
    result.drive = (*cwd)[0];
    SplitInto(path, result.components);
    return result;
  }
  auto cwd = WindowsPath(fs::current_path());
  if (!cwd) return std::nullopt;
  // The recursion goes one level deep, because the current folder comes back with a drive letter.
  // In C:\Users, "..\x.txt" pops "Users" and gives C:\x.txt.
  auto base = ParseWindowsPath(*cwd);
  if (!base) return std::nullopt;
  result = *base;
  SplitInto(path, result.components);
  return result;
}

std::optional<fs::path> HostPath(const WinPath& path) {
  const Drive* drive = CurrentMachine().FindDrive(path.drive);
  if (!drive) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  fs::path host = drive->host;
  bool matching = true;  // once a component is missing, the rest is taken as written
  for (const auto& part : path.components) {
    if (matching) {
      // If only "Users" exists, "C:\USERS\New\a.txt" becomes Users/New/a.txt below the drive's
      // folder. The result need not exist, so it also serves for files about to be created.
      if (auto found = MatchEntry(host, part)) {
        host = *found;
        continue;
      }
      matching = false;
    }
    host /= ToUtf8(part);
  }
  return host;
}

std::optional<fs::path> HostPath(std::wstring_view windowsPath) {
  auto parsed = ParseWindowsPath(windowsPath);
  if (!parsed) {
    // ParseWindowsPath sets no error code itself, so it is set here.
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  return HostPath(*parsed);
}

std::optional<std::wstring> WindowsPath(const fs::path& hostPath) {
  fs::path absolute = fs::absolute(hostPath).lexically_normal();
  const Drive* best = nullptr;
  fs::path bestRest;
  size_t bestLength = 0;
  for (const auto& drive : CurrentMachine().drives) {
    fs::path base = drive.host.lexically_normal();
    fs::path rest = absolute.lexically_relative(base);
    // An empty or ".." remainder means the path lies outside this drive's folder.
    if (rest.empty() || *rest.begin() == "..") continue;
    size_t length = base.native().size();
    // With C at /m/drive_c and Z at /, the path /m/drive_c/x fits both; length 10 beats 1 and
    // gives C:\x. On equal lengths the earlier drive stays.
    if (!best || length > bestLength) {
      best = &drive;
      bestRest = rest;
      bestLength = length;
    }
  }
  if (!best) return std::nullopt;
  WinPath result{best->letter, {}};
  // The drive's own folder has the remainder ".", which must leave no component, so the result is
  // "C:\".
  for (const auto& part : bestRest)
    if (part != ".") result.components.push_back(FromUtf8(part.string()));
  return FormatWindowsPath(result);
}

std::wstring FormatWindowsPath(const WinPath& path) {
  std::wstring text;
  text += path.drive;
  text += L":\\";
  for (size_t i = 0; i < path.components.size(); ++i) {
    if (i) text += L'\\';
    text += path.components[i];
  }
  return text;
}

}  // namespace winlayer
