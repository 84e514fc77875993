// Reading a file's DACL in tests: its entries as (type, flags, mask, SID string).
#pragma once

#include <string>
#include <vector>

#include "win32/api.h"

// Turns a file's DACL into plain values that tests can compare. ReadDacl copies each entry with
// its SID as raw bytes, AccountSid gives the same form for an account name, and ExplicitEntriesFor
// joins the two.
struct AceInfo {
  BYTE type;
  BYTE flags;
  DWORD mask;
  std::vector<BYTE> sid;
  bool operator==(const AceInfo&) const = default;
};

// read tells a failed query from a DACL without entries; a missing or null DACL also gives read
// true and no entries.
struct DaclInfo {
  bool read = false;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  std::vector<AceInfo> entries;
};

inline DaclInfo ReadDacl(LPCWSTR path) {
  DaclInfo info;
  DWORD size = 0;
  // The first call only asks for the size, which stays 0 when the query fails.
  GetFileSecurityW(path, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<BYTE> descriptor(size);
  if (size == 0 || !GetFileSecurityW(path, DACL_SECURITY_INFORMATION, descriptor.data(), size, &size)) return info;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor.data(), &info.control, &revision);
  BOOL present = FALSE, defaulted = FALSE;
  PACL acl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted)) return info;
  info.read = true;
  if (!present || acl == nullptr) return info;
  ACL_SIZE_INFORMATION sizes = {};
  GetAclInformation(acl, &sizes, sizeof(sizes), AclSizeInformation);
  for (DWORD i = 0; i < sizes.AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(acl, i, &ace)) break;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    const BYTE* bytes = static_cast<const BYTE*>(ace);
    // In plain allow and deny entries the mask follows the 4-byte header and the SID starts at
    // byte 8.
    AceInfo entry{header->AceType, header->AceFlags, *reinterpret_cast<const DWORD*>(bytes + 4), {}};
    const PSID sid = const_cast<BYTE*>(bytes + 8);
    // The SID is copied because the entry lies in descriptor, which ends with this function.
    entry.sid.assign(bytes + 8, bytes + 8 + GetLengthSid(sid));
    info.entries.push_back(entry);
  }
  return info;
}

inline std::vector<BYTE> AccountSid(LPCWSTR account) {
  DWORD sidSize = 0, domainSize = 0;
  SID_NAME_USE use;
  LookupAccountNameW(nullptr, account, nullptr, &sidSize, nullptr, &domainSize, &use);
  std::vector<BYTE> sid(sidSize);
  std::vector<WCHAR> domain(domainSize + 1);
  // An unknown account gives an empty SID, which matches no entry.
  if (sidSize == 0 || !LookupAccountNameW(nullptr, account, sid.data(), &sidSize, domain.data(), &domainSize, &use))
    return {};
  return sid;
}

// Explicit (not inherited) entries for the SID.
inline std::vector<AceInfo> ExplicitEntriesFor(const DaclInfo& dacl, const std::vector<BYTE>& sid) {
  std::vector<AceInfo> found;
  for (const AceInfo& entry : dacl.entries)
    if (entry.sid == sid && !(entry.flags & INHERITED_ACE)) found.push_back(entry);
  return found;
}
