/*
 * Works out which access-control entries a child gets from its parent's DACL, for new objects and
 * for DACLs being replaced. InheritedEntries walks the parent's list and applies the file or
 * folder rule to each entry; Effective produces the form that the child applies to itself, and
 * PassedOn the form kept for its descendants. NewObjectDescriptor and ApplyDacl build whole DACLs
 * from that result. Nothing here reads or writes stored descriptors: callers supply the parent's
 * and store what comes back.
 */
#include "security/inheritance.h"

#include "core/machine.h"
#include "security/machine_identity.h"
#include "security/well_known_sids.h"

namespace winlayer {
namespace {

constexpr BYTE kInheritFlags = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr BYTE kAuditFlags = SUCCESSFUL_ACCESS_ACE_FLAG | FAILED_ACCESS_ACE_FLAG;
constexpr ACCESS_MASK kGenericRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;

// Swaps the generic bits for file rights and keeps the others. GENERIC_READ | GENERIC_EXECUTE is
// 0xA0000000; those bits are cleared, then 0x120089 and 0x1200A0 are added, giving 0x1200A9.
ACCESS_MASK MapGenericRights(ACCESS_MASK mask) {
  ACCESS_MASK mapped = mask & ~kGenericRights;
  if (mask & GENERIC_READ) mapped |= FILE_GENERIC_READ;
  if (mask & GENERIC_WRITE) mapped |= FILE_GENERIC_WRITE;
  if (mask & GENERIC_EXECUTE) mapped |= FILE_GENERIC_EXECUTE;
  if (mask & GENERIC_ALL) mapped |= FILE_ALL_ACCESS;
  return mapped;
}

bool IsCreatorSid(const BYTE* sid) {
  return SameSid(sid, CreatorOwnerSid().data()) || SameSid(sid, CreatorGroupSid().data());
}

// True when the child cannot apply the entry as it stands.
bool NeedsMapping(const Ace& ace) { return ace.Basic() && ((ace.Mask() & kGenericRights) || IsCreatorSid(ace.Sid())); }

// The entry as the child applies it to itself (none for CREATOR GROUP without a group).
void Effective(Ace ace, const Bytes& owner, const std::optional<Bytes>& group, std::vector<Ace>& out) {
  // Clearing the inherit flags ends inheritance at this child, and clearing INHERIT_ONLY_ACE lets
  // the entry take effect on it.
  ace.flags = static_cast<BYTE>((ace.flags & kAuditFlags) | INHERITED_ACE);
  if (ace.Basic()) {
    ace.SetMask(MapGenericRights(ace.Mask()));
    if (SameSid(ace.Sid(), CreatorOwnerSid().data())) ace.SetSid(owner);
    else if (SameSid(ace.Sid(), CreatorGroupSid().data())) {
      if (!group) return;
      ace.SetSid(*group);
    }
  }
  out.push_back(std::move(ace));
}

Ace PassedOn(Ace ace, BYTE inheritFlags) {
  ace.flags = static_cast<BYTE>((ace.flags & kAuditFlags) | inheritFlags | INHERITED_ACE);
  return ace;
}

// An entry for CREATOR OWNER with GENERIC_ALL and both inherit flags becomes two: one for the real
// owner with FILE_ALL_ACCESS and flags 0x10, and one with SID and mask unchanged and flags 0x03 |
// 0x08 | 0x10 = 0x1B for descendants. Passing on the mapped copy instead would fix this folder's
// owner in everything below it.
void InheritIntoFolder(const Ace& ace, const Bytes& owner, const std::optional<Bytes>& group, std::vector<Ace>& out) {
  bool containers = ace.flags & CONTAINER_INHERIT_ACE;
  bool noPropagate = ace.flags & NO_PROPAGATE_INHERIT_ACE;
  if (containers) {
    if (noPropagate) {
      Effective(ace, owner, group, out);
    } else if (NeedsMapping(ace)) {
      Effective(ace, owner, group, out);
      out.push_back(PassedOn(ace, static_cast<BYTE>((ace.flags & kInheritFlags) | INHERIT_ONLY_ACE)));
    } else {
      out.push_back(PassedOn(ace, ace.flags & kInheritFlags));
    }
  } else if ((ace.flags & OBJECT_INHERIT_ACE) && !noPropagate) {
    // Only for files further down: the folder passes it on without applying it.
    out.push_back(PassedOn(ace, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE));
  }
}

DescriptorData DefaultDaclDescriptor(const Bytes& owner) {
  DescriptorData data;
  data.owner = owner;
  data.control = SE_DACL_PRESENT;
  data.dacl = WriteAcl({Ace::Make(ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, SystemSid()),
                        Ace::Make(ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, owner)});
  return data;
}

}  // namespace

Bytes DefaultOwner() { return CurrentMachine().isAdmin ? AdministratorsSid() : MachineUserSid(); }

std::vector<Ace> InheritedEntries(const DescriptorData& parent, bool isFolder, const Bytes& owner,
                                  const std::optional<Bytes>& group) {
  std::vector<Ace> out;
  // An absent and a null DACL both give no entries, so NewObjectDescriptor then falls back to the
  // default list.
  if (!parent.dacl) return out;
  for (const Ace& ace : ReadAcl(reinterpret_cast<const ACL*>(parent.dacl->data()))) {
    if (isFolder) InheritIntoFolder(ace, owner, group, out);
    else if (ace.flags & OBJECT_INHERIT_ACE) Effective(ace, owner, group, out);
  }
  return out;
}

DescriptorData NewObjectDescriptor(const DescriptorData& parent, bool isFolder) {
  Bytes owner = DefaultOwner();
  std::vector<Ace> inherited = InheritedEntries(parent, isFolder, owner, std::nullopt);
  // Nothing to inherit: the creator's default list, as a Windows token gives it.
  if (inherited.empty()) return DefaultDaclDescriptor(owner);
  DescriptorData data;
  data.owner = owner;
  data.control = SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED;
  data.dacl = WriteAcl(inherited);
  return data;
}

void ApplyDacl(DescriptorData& object, const DescriptorData& given, const DescriptorData* parent, bool isFolder) {
  constexpr SECURITY_DESCRIPTOR_CONTROL kDaclBits =
      SE_DACL_PRESENT | SE_DACL_DEFAULTED | SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERIT_REQ;
  SECURITY_DESCRIPTOR_CONTROL control = given.control & kDaclBits;
  object.dacl = given.dacl;
  bool merge = (control & SE_DACL_AUTO_INHERIT_REQ) && !(control & SE_DACL_PROTECTED) && given.DaclPresent() &&
               given.dacl;
  if (merge) {
    std::vector<Ace> entries;
    // Entries marked inherited are dropped because they are worked out afresh from the parent;
    // keeping them would leave duplicates or entries that the parent no longer has.
    for (const Ace& ace : ReadAcl(reinterpret_cast<const ACL*>(given.dacl->data())))
      if (!(ace.flags & INHERITED_ACE)) entries.push_back(ace);
    if (parent) {
      Bytes owner = object.owner ? *object.owner : DefaultOwner();
      for (Ace& ace : InheritedEntries(*parent, isFolder, owner, object.group)) entries.push_back(std::move(ace));
    }
    object.dacl = WriteAcl(entries, reinterpret_cast<const ACL*>(given.dacl->data())->AclRevision);
    control |= SE_DACL_AUTO_INHERITED;
  } else if ((control & SE_DACL_PROTECTED) && (control & SE_DACL_AUTO_INHERIT_REQ)) {
    // A protected list takes nothing from the parent: its entries stay as given and only the flag
    // is set.
    control |= SE_DACL_AUTO_INHERITED;
  }
  // The request bit only steers this call, so it is not kept. The object's control bits outside
  // kDaclBits survive the next step.
  control &= ~SE_DACL_AUTO_INHERIT_REQ;
  object.control = static_cast<SECURITY_DESCRIPTOR_CONTROL>((object.control & ~kDaclBits) | control);
}

}  // namespace winlayer
