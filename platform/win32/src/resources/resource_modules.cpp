/*
 * Keeps a process-wide table of embedded resources, keyed by the load address of the module that
 * contains them. Constructing an EmbeddedResourceTable files its entries under the module holding
 * the array, and ResourcesOf and ResourceFileBytes read them back under the same lock. Lookups for
 * the executable work only if MainModule computes the same base address that ModuleOfAddress gets
 * from dladdr.
 */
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
  // Never deleted, so it also outlasts the static destructors.
  static auto* registry = new Registry;  // used by static constructors of every module
  return *registry;
}

// The base is the load bias plus the lowest PT_LOAD address. A fixed-address program with bias 0
// and lowest segment 0x400000 gives 0x400000; a position-independent one whose segments start at 0
// gives the bias.
int FirstModule(dl_phdr_info* info, size_t, void* data) {
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest) lowest = info->dlpi_phdr[i].p_vaddr;
  *static_cast<uintptr_t*>(data) = info->dlpi_addr + (lowest == UINTPTR_MAX ? 0 : lowest);
  return 1;  // the first object is the executable
}

// The loaded segment of some module that holds an address, with the file that backs it.
struct SegmentSearch {
  uintptr_t address;
  uintptr_t end;
  std::optional<ModuleFileBytes> found;
};

int FindSegment(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<SegmentSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    // Compares with p_filesz and not p_memsz, because the zero-filled tail of a segment has no
    // bytes in the file.
    if (search->address < begin || search->end > begin + segment.p_filesz) continue;
    // The first object is the executable, whose name is empty here.
    const bool executable = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    // With p_offset 0x3000 and an address 0x40 past the segment's start, the file offset is
    // 0x3040.
    search->found = ModuleFileBytes{executable ? "/proc/self/exe" : info->dlpi_name,
                                    static_cast<off_t>(segment.p_offset + (search->address - begin))};
    return 1;
  }
  return 0;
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
  // Stores pointers into the caller's array, which must therefore stay in place while lookups can
  // happen.
  for (size_t i = 0; i < count; ++i) list.push_back(entries + i);
}

std::vector<const EmbeddedResource*> ResourcesOf(HMODULE module) {
  auto& registry = Tables();
  std::lock_guard guard(registry.lock);
  auto it = registry.tables.find(module);
  return it == registry.tables.end() ? std::vector<const EmbeddedResource*>() : it->second;
}

std::optional<ModuleFileBytes> ResourceFileBytes(const void* address, size_t size) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(address);
  bool inResource = false;
  {
    auto& registry = Tables();
    std::lock_guard guard(registry.lock);
    for (const auto& [module, list] : registry.tables)
      for (const EmbeddedResource* entry : list) {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(entry->begin);
        const uintptr_t end = reinterpret_cast<uintptr_t>(entry->end);
        // Comparing size with end - first avoids the overflow that first + size could have; first
        // <= end is tested before it so the subtraction cannot wrap.
        inResource = inResource || (first >= begin && first <= end && size <= end - first);
      }
  }
  if (!inResource) return std::nullopt;
  SegmentSearch search{first, first + size, {}};
  dl_iterate_phdr(FindSegment, &search);
  return search.found;
}

}  // namespace winlayer
