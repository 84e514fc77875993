// VirtualAlloc and VirtualFree over anonymous host mappings, with a table of the regions
// handed out so that a release finds the whole region and a commit its reservation.
#include <sys/mman.h>
#include <sys/sysinfo.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/memory.h"

namespace {

constexpr uintptr_t kPageSize = 4096;
constexpr uintptr_t kGranularity = 64 * 1024;  // where Windows places reservations
constexpr uintptr_t kHugePageSize = 2 * 1024 * 1024;

// Big committed ranges are faulted in ahead on a thread of their own, so the host zeroes
// their pages there (on another processor) instead of at the first touch of the thread that
// fills them. It only maps pages; their contents stay as they are.
class Prefault {
 public:
  Prefault(uintptr_t first, uintptr_t size) : thread_([this, first, size] { Run(first, size); }) {}
  ~Prefault() {
    stop_ = true;
    thread_.join();
  }
  Prefault(const Prefault&) = delete;
  Prefault& operator=(const Prefault&) = delete;

 private:
  void Run(uintptr_t first, uintptr_t size) {
    for (uintptr_t done = 0; done < size && !stop_; done += kHugePageSize) {
      const uintptr_t chunk = size - done < kHugePageSize ? size - done : kHugePageSize;
      if (madvise(reinterpret_cast<void*>(first + done), chunk, MADV_POPULATE_WRITE) != 0) return;
    }
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Region {
  uintptr_t size = 0;
  std::unique_ptr<Prefault> prefault;
};

struct RegionTable {
  std::mutex lock;
  std::map<uintptr_t, Region> regions;  // by base address

  // The region that holds [address, address + size), or regions.end().
  std::map<uintptr_t, Region>::iterator Holding(uintptr_t address, uintptr_t size) {
    auto it = regions.upper_bound(address);
    if (it == regions.begin()) return regions.end();
    --it;
    return address + size <= it->first + it->second.size ? it : regions.end();
  }
};

RegionTable& Regions() {
  static RegionTable table;
  return table;
}

uintptr_t RoundUp(uintptr_t value, uintptr_t unit) { return (value + unit - 1) / unit * unit; }
uintptr_t RoundDown(uintptr_t value, uintptr_t unit) { return value / unit * unit; }

// Starts faulting in a newly committed writable range of a region when it is big; a
// previous run for the region ends first.
void PrefaultCommitted(Region& region, uintptr_t first, uintptr_t size, int prot) {
  if (size < kHugePageSize || !(prot & PROT_WRITE)) return;
  region.prefault.reset();
  region.prefault = std::make_unique<Prefault>(first, size);
}

// What Windows calls the commit limit: memory plus page file. A commit beyond it fails there
// at once; here it would succeed and be faulted in until the host ran out of memory.
bool BeyondCommitLimit(uintptr_t size) {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return false;
  const unsigned long long limit = (static_cast<unsigned long long>(info.totalram) + info.totalswap) * info.mem_unit;
  return size > limit;
}

bool HostProtection(DWORD protect, int* prot) {
  switch (protect) {
    case PAGE_NOACCESS: *prot = PROT_NONE; return true;
    case PAGE_READONLY: *prot = PROT_READ; return true;
    case PAGE_READWRITE: *prot = PROT_READ | PROT_WRITE; return true;
    case PAGE_EXECUTE: *prot = PROT_EXEC; return true;
    case PAGE_EXECUTE_READ: *prot = PROT_READ | PROT_EXEC; return true;
    case PAGE_EXECUTE_READWRITE: *prot = PROT_READ | PROT_WRITE | PROT_EXEC; return true;
    default: return false;
  }
}

template <typename T>
T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

// A new mapping of size bytes anywhere, starting on a multiple of the allocation
// granularity; big ones start on a huge-page boundary and ask for huge pages.
void* MapAnywhere(uintptr_t size, int prot) {
  const bool huge = size >= kHugePageSize;
  const uintptr_t alignment = huge ? kHugePageSize : kGranularity;
  void* mapped = mmap(nullptr, size + alignment, prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t base = RoundUp(start, alignment);
  if (base > start) munmap(mapped, base - start);
  const uintptr_t tail = start + size + alignment - (base + size);
  if (tail > 0) munmap(reinterpret_cast<void*>(base + size), tail);
  if (huge) madvise(reinterpret_cast<void*>(base), RoundDown(size, kHugePageSize), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(base);
}

void* Reserve(uintptr_t wanted, uintptr_t size, int prot) {
  if (wanted == 0) return MapAnywhere(size, prot);
  void* mapped = mmap(reinterpret_cast<void*>(wanted), size, prot,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  if (reinterpret_cast<uintptr_t>(mapped) != wanted) {  // a kernel that ignores the flag
    munmap(mapped, size);
    return nullptr;
  }
  return mapped;
}

}  // namespace

LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
  const DWORD kind = flAllocationType & ~DWORD(MEM_TOP_DOWN);
  int prot = 0;
  if (dwSize == 0 || (kind & ~DWORD(MEM_COMMIT | MEM_RESERVE)) != 0 || kind == 0 || !HostProtection(flProtect, &prot))
    return Fail<LPVOID>(ERROR_INVALID_PARAMETER, nullptr);
  const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress);
  RegionTable& regions = Regions();
  std::lock_guard guard(regions.lock);

  if ((kind & MEM_COMMIT) && BeyondCommitLimit(dwSize)) return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);

  if (address == 0 || (kind & MEM_RESERVE)) {
    const uintptr_t base = RoundDown(address, kGranularity);
    const uintptr_t size = RoundUp(address + dwSize, kPageSize) - base;
    void* region = Reserve(base, size, (kind & MEM_COMMIT) ? prot : PROT_NONE);
    if (region == nullptr) return Fail<LPVOID>(address ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY, nullptr);
    Region& entry = regions.regions[reinterpret_cast<uintptr_t>(region)];
    entry.size = size;
    if (kind & MEM_COMMIT) PrefaultCommitted(entry, reinterpret_cast<uintptr_t>(region), size, prot);
    return region;
  }

  // Commit within a reservation.
  const uintptr_t first = RoundDown(address, kPageSize);
  const uintptr_t size = RoundUp(address + dwSize, kPageSize) - first;
  auto holding = regions.Holding(first, size);
  if (holding == regions.regions.end()) return Fail<LPVOID>(ERROR_INVALID_ADDRESS, nullptr);
  if (mprotect(reinterpret_cast<void*>(first), size, prot) != 0) return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  PrefaultCommitted(holding->second, first, size, prot);
  return reinterpret_cast<LPVOID>(first);
}

BOOL WINAPI VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
  if (dwFreeType != MEM_RELEASE && dwFreeType != MEM_DECOMMIT) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  const uintptr_t address = reinterpret_cast<uintptr_t>(lpAddress);
  RegionTable& regions = Regions();
  std::lock_guard guard(regions.lock);

  if (dwFreeType == MEM_RELEASE) {
    if (dwSize != 0) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    auto it = regions.regions.find(address);
    if (it == regions.regions.end()) return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
    it->second.prefault.reset();
    munmap(lpAddress, it->second.size);
    regions.regions.erase(it);
    return TRUE;
  }

  // Decommit: the pages go back to the host and read as zero once committed again.
  uintptr_t first = RoundDown(address, kPageSize);
  uintptr_t size = RoundUp(address + dwSize, kPageSize) - first;
  if (dwSize == 0) {
    auto it = regions.regions.find(address);
    if (it == regions.regions.end()) return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
    size = it->second.size;
  }
  auto holding = regions.Holding(first, size);
  if (holding == regions.regions.end()) return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
  holding->second.prefault.reset();
  madvise(reinterpret_cast<void*>(first), size, MADV_DONTNEED);
  mprotect(reinterpret_cast<void*>(first), size, PROT_NONE);
  return TRUE;
}
