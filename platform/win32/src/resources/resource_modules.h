// Which embedded resources belong to which module.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "resources/embedded.h"

namespace winlayer {

// The module (load address) whose code or data holds `address`.
HMODULE ModuleOfAddress(const void* address);
// The executable's module.
HMODULE MainModule();

// Every resource registered for the module, in registration order.
std::vector<const EmbeddedResource*> ResourcesOf(HMODULE module);

// Where bytes of a program lie in the program's file.
struct ModuleFileBytes {
  std::string file;
  off_t offset;
};
// The file place of [address, address + size) when the range lies wholly within the bytes
// of one embedded resource (bytes that are never relocated, so the file holds them as they
// are in memory); otherwise nothing.
std::optional<ModuleFileBytes> ResourceFileBytes(const void* address, size_t size);

}  // namespace winlayer
