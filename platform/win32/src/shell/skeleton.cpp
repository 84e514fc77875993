// The folders of a fresh Windows system drive, created when the machine's C: folder is first
// made (core/machine.cpp calls this while loading; the machine is not yet published, so the
// host paths are built from its drive table directly).
#include <filesystem>

#include "core/hooks.h"
#include "core/unicode.h"
#include "shell/known_folders.h"

namespace winlayer {

void CreateSystemDriveSkeleton(const Machine& machine) {
  const Drive* c = machine.FindDrive(L'C');
  if (!c) return;
  for (const std::wstring& folder : SkeletonFolders(machine)) {
    std::filesystem::path host = c->host;
    std::wstring rest = folder.substr(3);  // after "C:\"
    size_t start = 0;
    while (start <= rest.size()) {
      size_t end = rest.find(L'\\', start);
      if (end == std::wstring::npos) end = rest.size();
      host /= ToUtf8(rest.substr(start, end - start));
      start = end + 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(host, ec);
  }
}

}  // namespace winlayer
