// The in-process test plug-in "InnerPluginTest", registered before main. It reads the
// argument blocks of methods 1 (int32, string) and 2 (string) and answers nothing.
#pragma once

#include "framework/Interfaces.h"

namespace Plugins {

class InnerPluginTestImpl : public Application::IPlugin {
 public:
  bool Init() override { return true; }
  void Uninit() override {}
  const char* Name() override { return "InnerPluginTest"; }
  void Invoke(int method, const char* data, int length, Application::Completion done) override;
};

}  // namespace Plugins
