#include "resources/resource_modules.h"

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>
#include <vector>

namespace winlayer {
namespace {

struct Registry {
  std::mutex lock;
  std::map<HMODULE, std::vector<const EmbeddedResource*>> tables;
};

Registry& Tables() {
  static auto* registry = new Registry;  // used by static constructors of every module
  return *registry;
}

int FirstModule(dl_phdr_info* info, size_t, void* data) {
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) lowest = info->dlpi_phdr[i].p_vaddr;
  *static_cast<uintptr_t*>(data) = info->dlpi_addr + (lowest == UINTPTR_MAX ? 0 : lowest);
  return 1;  // the first object is the executable
}

}  // namespace

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fbase) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE MainModule() {
  static const HMODULE main = [] {
    uintptr_t base = 0;
    dl_iterate_phdr(FirstModule, &base);
    return reinterpret_cast<HMODULE>(base);
  }();
  return main;
}

EmbeddedResourceTable::EmbeddedResourceTable(const EmbeddedResource* entries, size_t count) {
  HMODULE module = ModuleOfAddress(entries);
  auto& registry = Tables();
  std::lock_guard guard(registry.lock);
  auto& list = registry.tables[module];
  for (size_t i = 0; i < count; ++i) list.push_back(entries + i);
}

std::vector<const EmbeddedResource*> ResourcesOf(HMODULE module) {
  auto& registry = Tables();
  std::lock_guard guard(registry.lock);
  auto it = registry.tables.find(module);
  return it == registry.tables.end() ? std::vector<const EmbeddedResource*>() : it->second;
}

}  // namespace winlayer
