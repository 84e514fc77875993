// The security descriptor of each file and folder on the emulated drives, kept in the
// extended attribute "user.winlayer.security" of the host object (self-relative bytes).
#pragma once

#include <filesystem>
#include <optional>

#include "security/descriptor_data.h"

namespace winlayer {

// The stored descriptor, or nullopt for an object that has none.
std::optional<DescriptorData> StoredDescriptor(const std::filesystem::path& host);
// ERROR_SUCCESS, or the Windows error for a host failure.
DWORD StoreDescriptor(const std::filesystem::path& host, const DescriptorData& data);

// The same through an open descriptor of the object (fgetxattr/fsetxattr): what a handle has
// open, whatever its name is now.
std::optional<DescriptorData> StoredDescriptor(int fd);
DWORD StoreDescriptor(int fd, const DescriptorData& data);

// The folder holding `host` on its drive, or nullopt for a drive root (and for host paths
// on no drive).
std::optional<std::filesystem::path> ParentOnDrive(const std::filesystem::path& host);

// What the object reports: its stored descriptor, else the one it would have inherited
// from its parent chain, ending at the drive root's defaults.
DescriptorData EffectiveDescriptor(const std::filesystem::path& host);

// A drive root: Administrators and SYSTEM full control, Users read and execute, all
// inherited by everything below, like a Windows system drive.
DescriptorData DriveRootDescriptor();

}  // namespace winlayer
