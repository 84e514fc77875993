// Adding an inheritable access-allowed entry for an account to the DACL of an open file or
// folder.
#include "support/folder_rights.h"

#include <vector>

namespace {

// Working memory (SID, domain name, old descriptor, new list) is zeroed and freed on
// every path.
using Buffer = std::vector<BYTE>;

constexpr DWORD kAceHeaderAndMask = 8;

// The SID right after an entry's header and mask.
PSID AceSid(void* ace) { return static_cast<BYTE*>(ace) + kAceHeaderAndMask; }

bool CopyAce(PACL target, void* ace) {
  const auto* header = static_cast<const ACE_HEADER*>(ace);
  return AddAce(target, ACL_REVISION, MAXDWORD, ace, header->AceSize) != FALSE;
}

}  // namespace

bool GrantFolderRights(HANDLE object, LPCWSTR account, DWORD accessMask) {
  // The account's SID on this computer.
  DWORD sidSize = 0, domainChars = 0;
  SID_NAME_USE use;
  if (LookupAccountNameW(nullptr, account, nullptr, &sidSize, nullptr, &domainChars, &use) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  Buffer sid(sidSize), domain((size_t(domainChars) + 1) * sizeof(WCHAR));
  if (!LookupAccountNameW(nullptr, account, sid.data(), &sidSize, reinterpret_cast<LPWSTR>(domain.data()),
                          &domainChars, &use))
    return false;

  // The object's current DACL.
  DWORD descriptorSize = 0;
  if (GetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION, nullptr, 0, &descriptorSize) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  Buffer oldDescriptor(descriptorSize);
  if (!GetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION, oldDescriptor.data(), descriptorSize,
                               &descriptorSize))
    return false;

  SECURITY_DESCRIPTOR newDescriptor;
  if (!InitializeSecurityDescriptor(&newDescriptor, SECURITY_DESCRIPTOR_REVISION)) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL oldAcl = nullptr;
  if (!GetSecurityDescriptorDacl(oldDescriptor.data(), &present, &oldAcl, &defaulted)) return false;
  ACL_SIZE_INFORMATION oldSize = {0, 8, 0};
  if (oldAcl == nullptr) present = FALSE;
  if (present && !GetAclInformation(oldAcl, &oldSize, sizeof(oldSize), AclSizeInformation)) return false;

  const DWORD newSize = oldSize.AclBytesInUse + kAceHeaderAndMask + GetLengthSid(sid.data());
  Buffer newAclBytes(newSize);
  const PACL newAcl = reinterpret_cast<PACL>(newAclBytes.data());
  if (!InitializeAcl(newAcl, newSize, ACL_REVISION)) return false;

  // Explicit entries first, without any for the account; then the new entry; then the
  // inherited entries in their order.
  DWORD index = 0;
  for (; present && index < oldSize.AceCount; ++index) {
    void* ace = nullptr;
    if (!GetAce(oldAcl, index, &ace)) return false;
    if (static_cast<ACE_HEADER*>(ace)->AceFlags & INHERITED_ACE) break;
    if (EqualSid(AceSid(ace), sid.data())) continue;
    if (!CopyAce(newAcl, ace)) return false;
  }
  if (!AddAccessAllowedAceEx(newAcl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, accessMask,
                             sid.data()))
    return false;
  for (; present && index < oldSize.AceCount; ++index) {
    void* ace = nullptr;
    if (!GetAce(oldAcl, index, &ace) || !CopyAce(newAcl, ace)) return false;
  }
  if (!SetSecurityDescriptorDacl(&newDescriptor, TRUE, newAcl, FALSE)) return false;

  // Keep the DACL's inheritance state.
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorControl(oldDescriptor.data(), &control, &revision)) return false;
  const SECURITY_DESCRIPTOR_CONTROL autoInherit = SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED;
  if (control & SE_DACL_AUTO_INHERITED) {
    if (!SetSecurityDescriptorControl(&newDescriptor, autoInherit, autoInherit)) return false;
  } else if (control & SE_DACL_PROTECTED) {
    if (!SetSecurityDescriptorControl(&newDescriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) return false;
  }
  return SetKernelObjectSecurity(object, DACL_SECURITY_INFORMATION, &newDescriptor) != FALSE;
}
