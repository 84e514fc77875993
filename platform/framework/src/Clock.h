// The framework clock: TimeA the wall clock, TimeB a monotonic count, both in milliseconds.
#pragma once

#include "framework/Interfaces.h"

class Clock final : public Application::IClock, public Application::IClockSource {
 public:
  Application::IClockSource* Source() override { return this; }
  int64_t TimeA() override;
  int64_t TimeB() override;
};
