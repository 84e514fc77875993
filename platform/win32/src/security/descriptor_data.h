// Security descriptors as data: reading either form, writing the self-relative form.
#pragma once

#include <optional>

#include "security/sid_bytes.h"
#include "win32/security.h"

namespace winlayer {

struct DescriptorData {
  // Control bits without SE_SELF_RELATIVE. SE_DACL_PRESENT with no `dacl` bytes is a
  // null DACL (everyone may do everything).
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  std::optional<Bytes> owner;
  std::optional<Bytes> group;
  std::optional<Bytes> sacl;
  std::optional<Bytes> dacl;

  bool DaclPresent() const { return (control & SE_DACL_PRESENT) != 0; }
};

bool IsSelfRelative(const void* descriptor);
// Reads an absolute or self-relative descriptor of revision 1; nullopt when it is malformed
// (a part out of range, an invalid SID or ACL). `available` bounds a self-relative one.
std::optional<DescriptorData> ReadDescriptor(const void* descriptor, size_t available = SIZE_MAX);
// Self-relative bytes: header, then owner, group, SACL and DACL.
Bytes SelfRelative(const DescriptorData& data);

}  // namespace winlayer
