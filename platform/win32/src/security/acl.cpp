// The ACL functions of the Windows security API, working in the caller's ACL buffer.
#include <cstring>

#include "security/acl_entries.h"

using winlayer::AclBytesInUse;
using winlayer::ValidAclSize;

namespace {

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Entries vary in size, so the only way to one is to step over those before it. There is no bounds
// check: the ACL must have passed ValidAclSize and index may be at most AceCount, which gives the
// first free byte.
BYTE* AceAt(PACL acl, DWORD index) {
  auto* bytes = reinterpret_cast<BYTE*>(acl) + sizeof(ACL);
  for (DWORD i = 0; i < index; ++i) bytes += reinterpret_cast<ACE_HEADER*>(bytes)->AceSize;
  return bytes;
}

// Inserts `length` bytes holding `count` entries before entry `index` (or at the end).
BOOL InsertEntries(PACL acl, DWORD index, const void* entries, size_t length, WORD count, DWORD error) {
  size_t used = AclBytesInUse(acl);
  // The room check comes before any byte moves, so a refused insert leaves the ACL as it was. The
  // caller picks the error, since AddAce reports a full list differently from the AddAccess
  // functions.
  if (used + length > acl->AclSize) return Fail(error);
  // This clamp is what lets AddBasicAce pass MAXDWORD to append.
  if (index > acl->AceCount) index = acl->AceCount;
  BYTE* at = AceAt(acl, index);
  BYTE* end = reinterpret_cast<BYTE*>(acl) + used;
  // The tail must move before the new bytes are written over its old place, and memmove is needed
  // because the ranges can overlap. With two 20-byte entries (48 bytes used), inserting 20 bytes
  // at index 1 moves bytes 28-47 to 48-67 and then fills 28-47.
  std::memmove(at + length, at, static_cast<size_t>(end - at));
  std::memcpy(at, entries, length);
  acl->AceCount = static_cast<WORD>(acl->AceCount + count);
  return TRUE;
}

// Common body of the four AddAccess functions. The order of the checks decides which error a call
// with several bad arguments reports.
BOOL AddBasicAce(PACL pAcl, DWORD revision, BYTE type, DWORD flags, DWORD mask, PSID sid) {
  if (!ValidAclSize(pAcl)) return Fail(ERROR_INVALID_ACL);
  if (revision < MIN_ACL_REVISION || revision > MAX_ACL_REVISION) return Fail(ERROR_REVISION_MISMATCH);
  if (!winlayer::ValidSidLength(sid)) return Fail(ERROR_INVALID_SID);
  // Tested on the full DWORD, before the cast to BYTE below could cut off high bits unnoticed.
  if (flags & ~DWORD(VALID_INHERIT_FLAGS)) return Fail(ERROR_INVALID_FLAGS);
  winlayer::Ace ace = winlayer::Ace::Make(type, static_cast<BYTE>(flags), mask, winlayer::SidBytes(sid));
  winlayer::Bytes encoded = winlayer::WriteAcl({ace});
  // WriteAcl produces a complete list, so its ACL header is cut off to leave the bare, padded
  // entry.
  encoded.erase(encoded.begin(), encoded.begin() + sizeof(ACL));
  if (!InsertEntries(pAcl, MAXDWORD, encoded.data(), encoded.size(), 1, ERROR_ALLOTTED_SPACE_EXCEEDED))
    return FALSE;
  // The revision is only ever raised: adding a revision 2 entry to a revision 4 list leaves it at
  // 4.
  if (pAcl->AclRevision < revision) pAcl->AclRevision = static_cast<BYTE>(revision);
  return TRUE;
}

}  // namespace

BOOL WINAPI InitializeAcl(PACL pAcl, DWORD nAclLength, DWORD dwAclRevision) {
  if (nAclLength < sizeof(ACL)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (dwAclRevision < MIN_ACL_REVISION || dwAclRevision > MAX_ACL_REVISION) return Fail(ERROR_REVISION_MISMATCH);
  // AclSize is a 16-bit field, so a larger length could not be stored.
  if (nAclLength > 0xFFFF) return Fail(ERROR_INVALID_PARAMETER);
  std::memset(pAcl, 0, sizeof(ACL));
  pAcl->AclRevision = static_cast<BYTE>(dwAclRevision);
  // Rounded down because ValidAclSize refuses a size that is not a multiple of 4; a 30-byte buffer
  // becomes a 28-byte ACL.
  pAcl->AclSize = static_cast<WORD>(nAclLength & ~DWORD(3));
  return TRUE;
}

BOOL WINAPI IsValidAcl(PACL pAcl) { return ValidAclSize(pAcl) != 0; }

BOOL WINAPI GetAclInformation(PACL pAcl, LPVOID pAclInformation, DWORD nAclInformationLength,
                              ACL_INFORMATION_CLASS dwAclInformationClass) {
  if (!ValidAclSize(pAcl)) return Fail(ERROR_INVALID_ACL);
  if (dwAclInformationClass == AclRevisionInformation) {
    if (nAclInformationLength < sizeof(ACL_REVISION_INFORMATION)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    static_cast<ACL_REVISION_INFORMATION*>(pAclInformation)->AclRevision = pAcl->AclRevision;
    return TRUE;
  }
  if (dwAclInformationClass == AclSizeInformation) {
    if (nAclInformationLength < sizeof(ACL_SIZE_INFORMATION)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    auto* info = static_cast<ACL_SIZE_INFORMATION*>(pAclInformation);
    info->AceCount = pAcl->AceCount;
    info->AclBytesInUse = static_cast<DWORD>(AclBytesInUse(pAcl));
    info->AclBytesFree = pAcl->AclSize - info->AclBytesInUse;
    return TRUE;
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

// Hands out a pointer into the caller's ACL, not a copy. A later insert or delete can shift
// entries, after which the pointer may refer to a different one.
BOOL WINAPI GetAce(PACL pAcl, DWORD dwAceIndex, LPVOID* pAce) {
  if (!ValidAclSize(pAcl)) return Fail(ERROR_INVALID_ACL);
  if (dwAceIndex >= pAcl->AceCount) return Fail(ERROR_INVALID_PARAMETER);
  *pAce = AceAt(pAcl, dwAceIndex);
  return TRUE;
}

BOOL WINAPI AddAce(PACL pAcl, DWORD dwAceRevision, DWORD dwStartingAceIndex, LPVOID pAceList, DWORD nAceListLength) {
  if (!ValidAclSize(pAcl)) return Fail(ERROR_INVALID_ACL);
  if (dwAceRevision < MIN_ACL_REVISION || dwAceRevision > MAX_ACL_REVISION) return Fail(ERROR_INVALID_PARAMETER);
  // Count the entries of the list; it must consist of whole entries.
  auto* list = static_cast<const BYTE*>(pAceList);
  size_t offset = 0;
  WORD count = 0;
  while (offset < nAceListLength) {
    // The header must fit before its size field is read, and the size must then fit in what is
    // left. The whole list is checked this way before the ACL is touched.
    if (offset + sizeof(ACE_HEADER) > nAceListLength) return Fail(ERROR_INVALID_PARAMETER);
    WORD size;
    // Copied out from offset 2, where AceSize lies, so the list needs no particular alignment.
    std::memcpy(&size, list + offset + 2, sizeof size);
    if (size < sizeof(ACE_HEADER) || offset + size > nAceListLength) return Fail(ERROR_INVALID_PARAMETER);
    offset += size;
    ++count;
  }
  if (!InsertEntries(pAcl, dwStartingAceIndex, pAceList, nAceListLength, count, ERROR_INSUFFICIENT_BUFFER))
    return FALSE;
  if (pAcl->AclRevision < dwAceRevision) pAcl->AclRevision = static_cast<BYTE>(dwAceRevision);
  return TRUE;
}

BOOL WINAPI DeleteAce(PACL pAcl, DWORD dwAceIndex) {
  if (!ValidAclSize(pAcl)) return Fail(ERROR_INVALID_ACL);
  if (dwAceIndex >= pAcl->AceCount) return Fail(ERROR_INVALID_PARAMETER);
  BYTE* at = AceAt(pAcl, dwAceIndex);
  WORD size = reinterpret_cast<ACE_HEADER*>(at)->AceSize;
  BYTE* end = reinterpret_cast<BYTE*>(pAcl) + AclBytesInUse(pAcl);
  // Slides the later entries down over the removed one; for the last entry this moves 0 bytes.
  // AclSize stays the same, so the space becomes free for later inserts.
  std::memmove(at, at + size, static_cast<size_t>(end - at - size));
  --pAcl->AceCount;
  return TRUE;
}

BOOL WINAPI AddAccessAllowedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return AddBasicAce(pAcl, dwAceRevision, ACCESS_ALLOWED_ACE_TYPE, 0, AccessMask, pSid);
}

BOOL WINAPI AddAccessAllowedAceEx(PACL pAcl, DWORD dwAceRevision, DWORD AceFlags, DWORD AccessMask, PSID pSid) {
  return AddBasicAce(pAcl, dwAceRevision, ACCESS_ALLOWED_ACE_TYPE, AceFlags, AccessMask, pSid);
}

BOOL WINAPI AddAccessDeniedAce(PACL pAcl, DWORD dwAceRevision, DWORD AccessMask, PSID pSid) {
  return AddBasicAce(pAcl, dwAceRevision, ACCESS_DENIED_ACE_TYPE, 0, AccessMask, pSid);
}

BOOL WINAPI AddAccessDeniedAceEx(PACL pAcl, DWORD dwAceRevision, DWORD AceFlags, DWORD AccessMask, PSID pSid) {
  return AddBasicAce(pAcl, dwAceRevision, ACCESS_DENIED_ACE_TYPE, AceFlags, AccessMask, pSid);
}
