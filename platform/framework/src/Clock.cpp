/*
 * Reads the two std::chrono clocks; only differences between TimeB values mean anything, not
 * single values.
 */
#include "Clock.h"

#include <chrono>

int64_t Clock::TimeA() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::TimeB() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
