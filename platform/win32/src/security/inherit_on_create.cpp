// A file or folder the layer has just created takes its parent's inheritable entries.
#include "core/hooks.h"
#include "security/inheritance.h"
#include "security/object_security.h"

namespace winlayer {

void InheritSecurityOnCreate(const std::filesystem::path& host, bool isFolder) {
  auto parent = ParentOnDrive(host);
  if (!parent) return;
  // A host that cannot keep the attribute keeps no rights; creation itself succeeded.
  StoreDescriptor(host, NewObjectDescriptor(EffectiveDescriptor(*parent), isFolder));
}

}  // namespace winlayer
