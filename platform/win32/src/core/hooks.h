// Calls between areas of the layer that must not depend on each other's internals.
#pragma once

#include <filesystem>

namespace winlayer {

struct Machine;

// Called by CreateFileW and CreateDirectoryW right after they created a new file or folder:
// the new object takes its parent's inheritable access-control entries, as on Windows.
void InheritSecurityOnCreate(const std::filesystem::path& host, bool isFolder);

// Called by the machine loader when it has just created the folder of drive C: fills it with
// the folders of a fresh Windows installation (Users, ProgramData, Program Files, Windows ...).
// Defined by the shell area (src/shell/skeleton.cpp).
void CreateSystemDriveSkeleton(const Machine& machine);

}  // namespace winlayer
