// The client's application framework: start-up, services, plug-ins, logging and shutdown.
//
// Call order: RegisterInnerPluginType (before main) -> MakeNomalApplication (after the
// QApplication exists) -> App() and the services -> ProcessMainThreadTask on every tick of
// the GUI thread -> StopLog -> DestroyApplication -> Tools::os_close_current_process.
#pragma once

#include <cstddef>
#include <functional>
#include <new>

#include "framework/Interfaces.h"

namespace Application {

// Memory owned by the framework (plug-in types and their plug-ins live in it).
FRAMEWORK_API void* Malloc(size_t size);

class FRAMEWORK_API InnerPluginTypeCreator {
 public:
  virtual IPlugin* Create() = 0;
  virtual ~InnerPluginTypeCreator();
};

template <class Plugin>
class InnerPluginCreator final : public InnerPluginTypeCreator {
 public:
  IPlugin* Create() override { return new (Malloc(sizeof(Plugin))) Plugin(); }
};

// Keeps the creator (framework memory from Malloc); the plug-in is created when the
// application starts. Returns the number of registered types.
FRAMEWORK_API int RegisterInnerPluginType(InnerPluginTypeCreator* creator, const char* name);

// Starts the framework: calls onReady for the configuration, skin and language services in
// this order as each comes up, then creates the plug-ins and the main window. onQuit is
// called when the client is to end (its window's Quit action, SIGTERM, SIGINT).
FRAMEWORK_API bool MakeNomalApplication(int argc, char** argv, std::function<bool(InterfaceBase*)> onReady,
                                        std::function<void(bool)> onQuit);
// Null before MakeNomalApplication and after DestroyApplication.
FRAMEWORK_API IApplication* App();

// Called with every log line.
FRAMEWORK_API void SetLogCallback(std::function<void(const char*)> callback);
// Called with the time stamp and the text of every line of that level.
FRAMEWORK_API void SetLogCallback(int level, std::function<void(const char*, const char*)> callback);
FRAMEWORK_API void StopLog();

FRAMEWORK_API void ProcessMainThreadTask();
FRAMEWORK_API void DestroyApplication();

}  // namespace Application
