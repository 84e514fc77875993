// ACLs as data: walking and checking the binary list, and building one from entries.
#pragma once

#include <optional>
#include <vector>

#include "security/sid_bytes.h"
#include "win32/security.h"

namespace winlayer {

// One access-control entry. `body` is everything after the 4-byte header: for the basic
// types (allowed, denied, audit, alarm) the access mask and then the SID.
struct Ace {
  BYTE type = ACCESS_ALLOWED_ACE_TYPE;
  BYTE flags = 0;
  Bytes body;

  static Ace Make(BYTE type, BYTE flags, ACCESS_MASK mask, const Bytes& sid);
  bool Basic() const { return type <= SYSTEM_ALARM_ACE_TYPE; }
  ACCESS_MASK Mask() const;
  void SetMask(ACCESS_MASK mask);
  const BYTE* Sid() const { return body.data() + sizeof(ACCESS_MASK); }
  void SetSid(const Bytes& sid);
  size_t Size() const { return sizeof(ACE_HEADER) + body.size(); }
};

// The size of the ACL at `acl` (its AclSize) when it is well formed within `available`
// bytes: revision 2 to 4, entries inside the list, sizes DWORD-aligned, basic entries
// holding a valid SID. 0 when it is not.
size_t ValidAclSize(const void* acl, size_t available = SIZE_MAX);
// The bytes the header and entries use (the rest of AclSize is free).
size_t AclBytesInUse(const ACL* acl);
// The entries of a valid ACL.
std::vector<Ace> ReadAcl(const ACL* acl);
// A list holding exactly these entries.
Bytes WriteAcl(const std::vector<Ace>& entries, BYTE revision = ACL_REVISION);

}  // namespace winlayer
