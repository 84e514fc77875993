#include <cstdlib>

#include "Fault.h"
#include "win32/api.h"

// Windows has no bus-error signal: a misaligned access that the processor refuses is
// reported as EXCEPTION_DATATYPE_MISALIGNMENT, raised here as the hardware would.
void CauseFault(const std::string& kind) {
  if (kind == "segv") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (kind == "ill") {
    __builtin_trap();
  } else if (kind == "abrt") {
    std::abort();
  } else if (kind == "bus") {
    RaiseException(EXCEPTION_DATATYPE_MISALIGNMENT, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  }
}
