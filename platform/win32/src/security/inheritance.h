// Windows' auto-inheritance of access-control entries from a folder to what it holds.
#pragma once

#include <optional>
#include <vector>

#include "security/acl_entries.h"
#include "security/descriptor_data.h"

namespace winlayer {

// The entries a child takes from its parent's DACL, marked INHERITED_ACE: a folder takes
// CONTAINER_INHERIT entries (still inheritable unless NO_PROPAGATE) and OBJECT_INHERIT-only
// entries as inherit-only; a file takes OBJECT_INHERIT entries. An entry the child applies
// itself has its generic rights mapped to file rights and CREATOR OWNER/GROUP replaced by
// the child's owner/group; when it must also pass on unchanged, the child gets two entries.
std::vector<Ace> InheritedEntries(const DescriptorData& parent, bool isFolder, const Bytes& owner,
                                  const std::optional<Bytes>& group);

// The descriptor of a new object created in a folder with descriptor `parent`.
DescriptorData NewObjectDescriptor(const DescriptorData& parent, bool isFolder);

// The DACL part of `object` after SetFileSecurityW wrote `given` to it: protected lists are
// kept as given; with SE_DACL_AUTO_INHERIT_REQ the explicit entries of `given` are followed
// by the entries inherited from `parent` (nullptr for a drive root); otherwise as given.
void ApplyDacl(DescriptorData& object, const DescriptorData& given, const DescriptorData* parent, bool isFolder);

// The account that owns what this machine's user creates (Administrators for an administrator).
Bytes DefaultOwner();

}  // namespace winlayer
