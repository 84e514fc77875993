/*
 * Parses a Windows path argument and maps it to a host path, keeping facts that the host path does
 * not show, such as the drive and a closing separator. Each failure sets the last error, so
 * callers simply return.
 */
#include "files/resolve.h"

#include <string_view>

#include "core/paths.h"
#include "win32/errors.h"

namespace winlayer {

std::optional<ResolvedPath> ResolveArgument(LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  std::wstring_view text(name);
  if (text.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  auto parsed = ParseWindowsPath(text);
  if (!parsed) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  auto host = HostPath(*parsed);
  if (!host) return std::nullopt;  // HostPath set ERROR_PATH_NOT_FOUND
  ResolvedPath result;
  result.host = *host;
  // back() needs a nonempty text, which the check above ensures.
  result.trailingSeparator = text.back() == L'\\' || text.back() == L'/';
  result.isRoot = parsed->components.empty();
  result.drive = parsed->drive;
  return result;
}

}  // namespace winlayer
