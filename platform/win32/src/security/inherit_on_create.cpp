#include "core/hooks.h"

namespace winlayer {

// Placeholder until the security area stores descriptors; it owns this file.
void InheritSecurityOnCreate(const std::filesystem::path&, bool) {}

}  // namespace winlayer
