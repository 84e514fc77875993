// What a fuzz target asserts: a broken property aborts with the condition and its place, so
// that libFuzzer keeps the input as a crash whatever the build type.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                       \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);      \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (0)
