// What the launcher does before main, in this order: it registers the in-process test
// plug-in type with the framework, then the compiled-in qt.conf resource (which keeps the
// Windows platform plug-in DPI-unaware). Both sit in this one file so that the order holds;
// the resource is unregistered with the static objects, after main has returned.
#include <new>

#include "InnerPluginTestImpl.h"
#include "framework/Application.h"

namespace {

int registerInnerPluginTest() {
  using Creator = Application::InnerPluginCreator<Plugins::InnerPluginTestImpl>;
  auto* creator = new (Application::Malloc(sizeof(Creator))) Creator();
  return Application::RegisterInnerPluginType(creator, "InnerPluginTest");
}

[[maybe_unused]] const int innerPluginTestTypes = registerInnerPluginTest();

}  // namespace

// rcc's output for qtconf.qrc (format version 3, uncompressed), with its own registration.
#include "qrc_qtconf.cpp"
