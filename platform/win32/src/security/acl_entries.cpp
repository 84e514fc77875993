/*
 * Checks binary ACLs and converts them to and from vectors of Ace. ValidAclSize is the gate for
 * the rest: AclBytesInUse and ReadAcl follow the stored entry sizes without bounds checks, so they
 * need a list that has passed it. WriteAcl builds a fresh list in which the entries are packed one
 * after another with no free space.
 */
#include "security/acl_entries.h"

#include <cstring>

namespace winlayer {
namespace {

WORD ReadWord(const BYTE* p) {
  WORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

Ace Ace::Make(BYTE type, BYTE flags, ACCESS_MASK mask, const Bytes& sid) {
  // The body starts with room for the mask, since SetMask copies into existing bytes.
  Ace ace{type, flags, Bytes(sizeof(ACCESS_MASK))};
  ace.SetMask(mask);
  ace.body.insert(ace.body.end(), sid.begin(), sid.end());
  return ace;
}

ACCESS_MASK Ace::Mask() const {
  ACCESS_MASK mask;
  std::memcpy(&mask, body.data(), sizeof mask);
  return mask;
}

void Ace::SetMask(ACCESS_MASK mask) { std::memcpy(body.data(), &mask, sizeof mask); }

void Ace::SetSid(const Bytes& sid) {
  // Cutting back to the mask drops the old SID and whatever followed it.
  body.resize(sizeof(ACCESS_MASK));
  body.insert(body.end(), sid.begin(), sid.end());
}

size_t ValidAclSize(const void* acl, size_t available) {
  if (!acl || available < sizeof(ACL)) return 0;
  ACL header;
  std::memcpy(&header, acl, sizeof header);
  if (header.AclRevision < MIN_ACL_REVISION || header.AclRevision > MAX_ACL_REVISION) return 0;
  if (header.AclSize < sizeof(ACL) || header.AclSize > available || header.AclSize % 4) return 0;
  auto* bytes = static_cast<const BYTE*>(acl);
  size_t offset = sizeof(ACL);
  for (WORD i = 0; i < header.AceCount; ++i) {
    if (offset + sizeof(ACE_HEADER) > header.AclSize) return 0;
    const BYTE* ace = bytes + offset;
    WORD size = ReadWord(ace + 2);
    if (size < sizeof(ACE_HEADER) || size % 4 || offset + size > header.AclSize) return 0;
    // Only these types are known to hold a mask followed by a SID; for others just the size is
    // checked.
    if (ace[0] <= SYSTEM_ALARM_ACE_TYPE) {
      // A 20-byte entry leaves 12 bytes for the SID. Below 8 bytes the unsigned subtraction wraps,
      // so the next line has to test size before it uses room.
      size_t room = size - sizeof(ACE_HEADER) - sizeof(ACCESS_MASK);
      if (size < sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) || !ValidSidLength(ace + 8, room)) return 0;
    }
    offset += size;
  }
  return header.AclSize;
}

size_t AclBytesInUse(const ACL* acl) {
  auto* bytes = reinterpret_cast<const BYTE*>(acl);
  size_t offset = sizeof(ACL);
  for (WORD i = 0; i < acl->AceCount; ++i) offset += ReadWord(bytes + offset + 2);
  return offset;
}

std::vector<Ace> ReadAcl(const ACL* acl) {
  std::vector<Ace> entries;
  auto* bytes = reinterpret_cast<const BYTE*>(acl);
  size_t offset = sizeof(ACL);
  for (WORD i = 0; i < acl->AceCount; ++i) {
    const BYTE* ace = bytes + offset;
    WORD size = ReadWord(ace + 2);
    entries.push_back({ace[0], ace[1], Bytes(ace + sizeof(ACE_HEADER), ace + size)});
    offset += size;
  }
  return entries;
}

Bytes WriteAcl(const std::vector<Ace>& entries, BYTE revision) {
  Bytes acl(sizeof(ACL));
  for (const auto& ace : entries) {
    // Entries are padded to a DWORD boundary, as Windows sizes them.
    size_t size = (ace.Size() + 3) & ~size_t(3);
    // An entry of 22 bytes is recorded as 24, and the resize below adds the 2 zero bytes.
    ACE_HEADER header{ace.type, ace.flags, static_cast<WORD>(size)};
    const BYTE* h = reinterpret_cast<const BYTE*>(&header);
    acl.insert(acl.end(), h, h + sizeof header);
    acl.insert(acl.end(), ace.body.begin(), ace.body.end());
    acl.resize(acl.size() + (size - ace.Size()));
  }
  // Filled in last, when the total size and count are known; its bytes were reserved at the start.
  ACL header{revision, 0, static_cast<WORD>(acl.size()), static_cast<WORD>(entries.size()), 0};
  std::memcpy(acl.data(), &header, sizeof header);
  return acl;
}

}  // namespace winlayer
