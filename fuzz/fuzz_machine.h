// Every target that reaches the Windows layer runs on a machine root of its own, made when
// the fuzzer starts and removed when it ends normally.
#pragma once

#include "temp_machine.h"

inline TempMachine& FuzzMachine() {
  static TempMachine machine;
  return machine;
}

// For LLVMFuzzerInitialize.
inline int UseTemporaryMachine() {
  FuzzMachine();
  return 0;
}
