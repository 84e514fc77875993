// The security-descriptor functions of the Windows security API. The absolute form points
// at parts the caller owns; the self-relative form carries them after its header.
#include <cstring>

#include "security/acl_entries.h"
#include "security/descriptor_data.h"

using winlayer::IsSelfRelative;

namespace {

// The control bits callers may change directly. The present, defaulted and self-relative bits are
// left out because they describe the parts and the layout, and other functions keep them in step.
constexpr SECURITY_DESCRIPTOR_CONTROL kSettableControl = SE_DACL_AUTO_INHERIT_REQ | SE_SACL_AUTO_INHERIT_REQ |
                                                         SE_DACL_AUTO_INHERITED | SE_SACL_AUTO_INHERITED |
                                                         SE_DACL_PROTECTED | SE_SACL_PROTECTED;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Reading through the absolute struct works for both forms, because Revision and Control lie at
// the same offsets in each.
bool RightRevision(PSECURITY_DESCRIPTOR sd) {
  return static_cast<SECURITY_DESCRIPTOR*>(sd)->Revision == SECURITY_DESCRIPTOR_REVISION;
}

// Selects the field that Part and SetPart work on.
enum class PartOf { Owner, Group, Dacl };

// A part of either form: the pointer of an absolute descriptor, the offset of a self-relative one.
void* Part(PSECURITY_DESCRIPTOR sd, PartOf which) {
  if (!IsSelfRelative(sd)) {
    auto* header = static_cast<SECURITY_DESCRIPTOR*>(sd);
    return which == PartOf::Owner ? header->Owner : which == PartOf::Group ? header->Group : header->Dacl;
  }
  auto* header = static_cast<SECURITY_DESCRIPTOR_RELATIVE*>(sd);
  DWORD at = which == PartOf::Owner ? header->Owner : which == PartOf::Group ? header->Group : header->Dacl;
  // Offsets count from the start of the descriptor, and 0 means the part is absent. An owner
  // offset of 20 in a descriptor at 0x1000 gives 0x1014.
  return at ? static_cast<BYTE*>(sd) + at : nullptr;
}

// Sets a part of an absolute descriptor with its "defaulted" control bit.
BOOL SetPart(PSECURITY_DESCRIPTOR sd, PartOf which, void* value, WORD defaultedBit, BOOL defaulted) {
  if (!RightRevision(sd)) return Fail(ERROR_UNKNOWN_REVISION);
  // A self-relative descriptor has 32-bit offsets in these fields, so a caller's pointer cannot be
  // stored there.
  if (IsSelfRelative(sd)) return Fail(ERROR_INVALID_SECURITY_DESCR);
  auto* header = static_cast<SECURITY_DESCRIPTOR*>(sd);
  // Only the pointer is stored. The caller must keep the SID or ACL alive for as long as the
  // descriptor is used.
  if (which == PartOf::Owner) header->Owner = value;
  else if (which == PartOf::Group) header->Group = value;
  else header->Dacl = static_cast<PACL>(value);
  // The bit is cleared when defaulted is false, so a value left by an earlier call does not
  // survive.
  header->Control = static_cast<WORD>(defaulted ? header->Control | defaultedBit : header->Control & ~defaultedBit);
  return TRUE;
}

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
size_t Aligned(size_t length) { return (length + 3) & ~size_t(3); }

}  // namespace

BOOL WINAPI InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD dwRevision) {
  if (dwRevision != SECURITY_DESCRIPTOR_REVISION) return Fail(ERROR_UNKNOWN_REVISION);
  // All zero means the absolute form with no owner, no group and no ACL present, so only the
  // revision is left to set.
  std::memset(pSecurityDescriptor, 0, sizeof(SECURITY_DESCRIPTOR));
  static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor)->Revision = SECURITY_DESCRIPTOR_REVISION;
  return TRUE;
}

BOOL WINAPI IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  // A descriptor counts as valid exactly when ReadDescriptor can parse it, the same test that
  // GetSecurityDescriptorLength and MakeSelfRelativeSD apply.
  if (winlayer::ReadDescriptor(pSecurityDescriptor)) return TRUE;
  return Fail(ERROR_INVALID_SECURITY_DESCR);
}

DWORD WINAPI GetSecurityDescriptorLength(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  auto data = winlayer::ReadDescriptor(pSecurityDescriptor);
  if (!data) return 0;
  // The two forms have headers of different size, as one holds pointers and the other offsets. A
  // self-relative descriptor with a 16-byte owner, a 12-byte group and no ACLs comes to 20 + 16 +
  // 12 = 48 bytes.
  size_t length = IsSelfRelative(pSecurityDescriptor) ? sizeof(SECURITY_DESCRIPTOR_RELATIVE) : sizeof(SECURITY_DESCRIPTOR);
  for (const auto* part : {&data->owner, &data->group, &data->sacl, &data->dacl})
    if (*part) length += Aligned((*part)->size());
  return static_cast<DWORD>(length);
}

BOOL WINAPI GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                         PSECURITY_DESCRIPTOR_CONTROL pControl, LPDWORD lpdwRevision) {
  auto* header = static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor);
  *lpdwRevision = header->Revision;
  // The revision has already been handed out at this point, so the caller can see which one was
  // refused; *pControl is not written in that case.
  if (!RightRevision(pSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  *pControl = header->Control;
  return TRUE;
}

BOOL WINAPI SetSecurityDescriptorControl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                         SECURITY_DESCRIPTOR_CONTROL ControlBitsOfInterest,
                                         SECURITY_DESCRIPTOR_CONTROL ControlBitsToSet) {
  if (!RightRevision(pSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  // The second test refuses a bit that is to be set but not named as of interest: interest 0x1000
  // with set 0x3000 fails.
  if ((ControlBitsOfInterest & ~kSettableControl) || (ControlBitsToSet & ~ControlBitsOfInterest))
    return Fail(ERROR_INVALID_PARAMETER);
  auto* header = static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor);
  // Bits of interest that are missing from ControlBitsToSet end up cleared; all others keep their
  // value.
  header->Control = static_cast<WORD>((header->Control & ~ControlBitsOfInterest) | ControlBitsToSet);
  return TRUE;
}

BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, LPBOOL lpbDaclPresent, PACL* pDacl,
                                      LPBOOL lpbDaclDefaulted) {
  if (!RightRevision(pSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  WORD control = static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor)->Control;
  *lpbDaclPresent = (control & SE_DACL_PRESENT) != 0;
  // Without a DACL the other two outputs are left untouched, so callers must look at
  // *lpbDaclPresent first. A present DACL can still come back as a null pointer.
  if (*lpbDaclPresent) {
    *pDacl = static_cast<PACL>(Part(pSecurityDescriptor, PartOf::Dacl));
    *lpbDaclDefaulted = (control & SE_DACL_DEFAULTED) != 0;
  }
  return TRUE;
}

BOOL WINAPI SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, BOOL bDaclPresent, PACL pDacl,
                                      BOOL bDaclDefaulted) {
  // With bDaclPresent false, the pointer and the defaulted flag passed in are ignored and both are
  // reset. SetPart also checks the revision and form, so it must succeed before the control word
  // is changed below.
  if (!SetPart(pSecurityDescriptor, PartOf::Dacl, bDaclPresent ? pDacl : nullptr, SE_DACL_DEFAULTED, bDaclPresent && bDaclDefaulted))
    return FALSE;
  auto* header = static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor);
  // Presence needs its own bit because a present but null DACL differs from an absent one: on
  // Windows it grants everyone full access.
  header->Control = static_cast<WORD>(bDaclPresent ? header->Control | SE_DACL_PRESENT : header->Control & ~SE_DACL_PRESENT);
  return TRUE;
}

// A descriptor without an owner is not an error: the call succeeds with *pOwner null. Otherwise
// the pointer refers to the SID in place and must not be freed separately.
BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pOwner,
                                       LPBOOL lpbOwnerDefaulted) {
  if (!RightRevision(pSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  *pOwner = Part(pSecurityDescriptor, PartOf::Owner);
  *lpbOwnerDefaulted = (static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor)->Control & SE_OWNER_DEFAULTED) != 0;
  return TRUE;
}

// There is no present bit for the owner; a null pOwner is itself the way to remove it.
BOOL WINAPI SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID pOwner, BOOL bOwnerDefaulted) {
  return SetPart(pSecurityDescriptor, PartOf::Owner, pOwner, SE_OWNER_DEFAULTED, bOwnerDefaulted);
}

BOOL WINAPI GetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pGroup,
                                       LPBOOL lpbGroupDefaulted) {
  if (!RightRevision(pSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  *pGroup = Part(pSecurityDescriptor, PartOf::Group);
  *lpbGroupDefaulted = (static_cast<SECURITY_DESCRIPTOR*>(pSecurityDescriptor)->Control & SE_GROUP_DEFAULTED) != 0;
  return TRUE;
}

// Follows the same rules as the owner: null removes the group, and a self-relative descriptor is
// refused.
BOOL WINAPI SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID pGroup, BOOL bGroupDefaulted) {
  return SetPart(pSecurityDescriptor, PartOf::Group, pGroup, SE_GROUP_DEFAULTED, bGroupDefaulted);
}

// Parses the absolute form into data and serialises that, so the result carries the parts
// themselves and no longer depends on the caller's pointers.
BOOL WINAPI MakeSelfRelativeSD(PSECURITY_DESCRIPTOR pAbsoluteSecurityDescriptor,
                               PSECURITY_DESCRIPTOR pSelfRelativeSecurityDescriptor, LPDWORD lpdwBufferLength) {
  if (!RightRevision(pAbsoluteSecurityDescriptor)) return Fail(ERROR_UNKNOWN_REVISION);
  if (IsSelfRelative(pAbsoluteSecurityDescriptor)) return Fail(ERROR_BAD_DESCRIPTOR_FORMAT);
  auto data = winlayer::ReadDescriptor(pAbsoluteSecurityDescriptor);
  if (!data) return Fail(ERROR_INVALID_SECURITY_DESCR);
  winlayer::Bytes bytes = winlayer::SelfRelative(*data);
  // Callers can ask for the size first: a null or too small buffer fails with
  // ERROR_INSUFFICIENT_BUFFER and puts the needed byte count in *lpdwBufferLength. On success the
  // length is left as the caller passed it.
  if (!pSelfRelativeSecurityDescriptor || *lpdwBufferLength < bytes.size()) {
    *lpdwBufferLength = static_cast<DWORD>(bytes.size());
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(pSelfRelativeSecurityDescriptor, bytes.data(), bytes.size());
  return TRUE;
}
