// Plug-ins of the running client: the built-in reporter and one of each inner type that the
// program registered before main. Types live for the whole process; plug-ins from Start to
// Stop.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Application.h"

class PluginRegistry final : public Application::IPlugins {
 public:
  static int RegisterType(Application::InnerPluginTypeCreator* creator, const char* name);

  // Creates and starts the plug-ins; those whose Init fails are dropped.
  void Start(std::unique_ptr<Application::IPlugin> builtIn);
  void Stop();
  Application::IPlugin* Find(const char* name) override;
  std::vector<std::string> Names();

 private:
  struct Deleter {
    bool framework_memory;
    void operator()(Application::IPlugin* plugin) const;
  };
  using Owned = std::unique_ptr<Application::IPlugin, Deleter>;
  void Add(Owned plugin);

  std::mutex lock_;
  std::vector<Owned> plugins_;
};
