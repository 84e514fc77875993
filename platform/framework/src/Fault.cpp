/*
 * Picks the fault by an exact, case-sensitive name.
 */
#include "Fault.h"

#include <cstdlib>

void CauseFault(const std::string& kind) {
  if (kind == "segv") {
    // volatile makes the compiler keep the store.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (kind == "ill") {
    __builtin_trap();
  } else if (kind == "abrt") {
    std::abort();
  } else if (kind == "bus") {
    CauseBusFault();
  }
}
