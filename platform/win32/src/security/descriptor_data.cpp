/*
 * Converts Windows security descriptors between their raw forms and DescriptorData, which holds
 * its own copy of each part. ReadDescriptor picks the form from the control word, checks the
 * revision and validates each SID or ACL before copying it, so one malformed part rejects the
 * whole descriptor. SelfRelative goes the other way and packs the parts behind a fixed header.
 * SE_SELF_RELATIVE is dropped on reading and set again on writing.
 */
#include "security/descriptor_data.h"

#include <cstring>

#include "security/acl_entries.h"

namespace winlayer {
namespace {

// A part of a self-relative descriptor: nothing at offset 0, else validated in range.
template <class Validate>
bool ReadRelativePart(const BYTE* base, size_t available, DWORD offset, Validate validate, std::optional<Bytes>& out) {
  if (offset == 0) return true;
  // An offset inside the header would make a part overlap the fields that describe it, and one
  // equal to `available` would leave no bytes to validate.
  if (offset < sizeof(SECURITY_DESCRIPTOR_RELATIVE) || offset >= available) return false;
  size_t length = validate(base + offset, available - offset);
  if (length == 0) return false;
  out = Bytes(base + offset, base + offset + length);
  return true;
}

template <class Validate>
bool ReadAbsolutePart(const void* part, Validate validate, std::optional<Bytes>& out) {
  if (!part) return true;
  // The parts of an absolute descriptor are separate pointers of unknown extent, so there is no
  // bound to pass.
  size_t length = validate(part, SIZE_MAX);
  if (length == 0) return false;
  auto* bytes = static_cast<const BYTE*>(part);
  out = Bytes(bytes, bytes + length);
  return true;
}

size_t SidPart(const void* p, size_t available) { return ValidSidLength(p, available); }
size_t AclPart(const void* p, size_t available) { return ValidAclSize(p, available); }

void Append(Bytes& out, const std::optional<Bytes>& part, DWORD& offset) {
  if (!part) return;
  offset = static_cast<DWORD>(out.size());
  out.insert(out.end(), part->begin(), part->end());
  // Pads to a multiple of four so that the next part starts aligned: 45 bytes become (45 + 3) & ~3
  // = 48. A missing part returns earlier and leaves its offset at 0, which ReadRelativePart takes
  // as absent.
  out.resize((out.size() + 3) & ~size_t(3));
}

}  // namespace

bool IsSelfRelative(const void* descriptor) {
  return (static_cast<const SECURITY_DESCRIPTOR*>(descriptor)->Control & SE_SELF_RELATIVE) != 0;
}

std::optional<DescriptorData> ReadDescriptor(const void* descriptor, size_t available) {
  if (!descriptor || available < sizeof(SECURITY_DESCRIPTOR_RELATIVE)) return std::nullopt;
  DescriptorData data;
  if (IsSelfRelative(descriptor)) {
    SECURITY_DESCRIPTOR_RELATIVE header;
    std::memcpy(&header, descriptor, sizeof header);
    if (header.Revision != SECURITY_DESCRIPTOR_REVISION) return std::nullopt;
    data.control = header.Control & ~SE_SELF_RELATIVE;
    auto* base = static_cast<const BYTE*>(descriptor);
    if (!ReadRelativePart(base, available, header.Owner, SidPart, data.owner) ||
        !ReadRelativePart(base, available, header.Group, SidPart, data.group) ||
        !ReadRelativePart(base, available, header.Sacl, AclPart, data.sacl) ||
        !ReadRelativePart(base, available, header.Dacl, AclPart, data.dacl))
      return std::nullopt;
  } else {
    auto* header = static_cast<const SECURITY_DESCRIPTOR*>(descriptor);
    if (header->Revision != SECURITY_DESCRIPTOR_REVISION) return std::nullopt;
    data.control = header->Control;
    if (!ReadAbsolutePart(header->Owner, SidPart, data.owner) || !ReadAbsolutePart(header->Group, SidPart, data.group) ||
        !ReadAbsolutePart(header->Sacl, AclPart, data.sacl) || !ReadAbsolutePart(header->Dacl, AclPart, data.dacl))
      return std::nullopt;
  }
  // A list that is not marked present does not count.
  if (!(data.control & SE_SACL_PRESENT)) data.sacl.reset();
  if (!(data.control & SE_DACL_PRESENT)) data.dacl.reset();
  return data;
}

Bytes SelfRelative(const DescriptorData& data) {
  SECURITY_DESCRIPTOR_RELATIVE header{SECURITY_DESCRIPTOR_REVISION, 0,
                                      static_cast<SECURITY_DESCRIPTOR_CONTROL>(data.control | SE_SELF_RELATIVE), 0,
                                      0, 0, 0};
  Bytes out(sizeof header);
  Append(out, data.owner, header.Owner);
  Append(out, data.group, header.Group);
  Append(out, data.sacl, header.Sacl);
  Append(out, data.dacl, header.Dacl);
  // The header goes in last because the Append calls have only now filled in its offsets; its room
  // was reserved when `out` was created.
  std::memcpy(out.data(), &header, sizeof header);
  return out;
}

}  // namespace winlayer
