// Which embedded resources belong to which module.
#pragma once

#include <cstddef>
#include <vector>

#include "resources/embedded.h"

namespace winlayer {

// The module (load address) whose code or data holds `address`.
HMODULE ModuleOfAddress(const void* address);
// The executable's module.
HMODULE MainModule();

// Every resource registered for the module, in registration order.
std::vector<const EmbeddedResource*> ResourcesOf(HMODULE module);

}  // namespace winlayer
