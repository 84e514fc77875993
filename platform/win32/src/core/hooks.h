// Calls between areas of the layer that must not depend on each other's internals.
#pragma once

#include <filesystem>

namespace winlayer {

// Called by CreateFileW and CreateDirectoryW right after they created a new file or folder:
// the new object takes its parent's inheritable access-control entries, as on Windows.
void InheritSecurityOnCreate(const std::filesystem::path& host, bool isFolder);

}  // namespace winlayer
