/*
 * Collects plug-in types in one process-wide list and turns them into running plug-ins. Start
 * creates the objects, Add keeps those whose Init succeeds, and Stop ends them. Two locks are
 * used: one for the list of types, one for the plug-ins.
 */
#include "PluginRegistry.h"

#include <cstdlib>
#include <cstring>

namespace {

struct TypeEntry {
  Application::InnerPluginTypeCreator* creator;
  std::string name;
};

// Registered types, destroyed with the process's static objects.
struct Types {
  std::mutex lock;
  std::vector<TypeEntry> entries;
  ~Types() {
    for (auto& entry : entries) {
      // Registering hands the creator over for good. It must have been built in memory from
      // Malloc, since it ends with a destructor call and free instead of delete.
      entry.creator->~InnerPluginTypeCreator();
      std::free(entry.creator);
    }
  }
};

Types& RegisteredTypes() {
  // Built on first use, so types can register from static initializers in other files, whatever
  // order those run in.
  static Types types;
  return types;
}

}  // namespace

namespace Application {

// Asking for at least one byte means null can only be a failure.
void* Malloc(size_t size) { return std::malloc(size ? size : 1); }

InnerPluginTypeCreator::~InnerPluginTypeCreator() = default;

int RegisterInnerPluginType(InnerPluginTypeCreator* creator, const char* name) {
  return PluginRegistry::RegisterType(creator, name);
}

}  // namespace Application

int PluginRegistry::RegisterType(Application::InnerPluginTypeCreator* creator, const char* name) {
  Types& types = RegisteredTypes();
  std::lock_guard guard(types.lock);
  if (creator && name) types.entries.push_back({creator, name});
  // Gives the number of types so far, also when a null argument added nothing.
  return static_cast<int>(types.entries.size());
}

void PluginRegistry::Deleter::operator()(Application::IPlugin* plugin) const {
  // The built-in plug-in comes from new, the created ones from Malloc, and each must be released
  // its own way.
  if (!framework_memory) {
    delete plugin;
    return;
  }
  plugin->~IPlugin();
  std::free(plugin);
}

void PluginRegistry::Start(std::unique_ptr<Application::IPlugin> builtIn) {
  Add(Owned(builtIn.release(), Deleter{false}));
  Types& types = RegisteredTypes();
  // Held through every Create and Init, so neither may register a type: the mutex is not
  // recursive.
  std::lock_guard guard(types.lock);
  for (auto& entry : types.entries)
    if (Application::IPlugin* plugin = entry.creator->Create()) Add(Owned(plugin, Deleter{true}));
}

void PluginRegistry::Add(Owned plugin) {
  // Init runs before lock_ is taken, so it may call Find. A plug-in that fails is destroyed here
  // without Uninit.
  if (!plugin || !plugin->Init()) return;
  std::lock_guard guard(lock_);
  plugins_.push_back(std::move(plugin));
}

void PluginRegistry::Stop() {
  std::vector<Owned> plugins;
  {
    std::lock_guard guard(lock_);
    // After the swap Find gives null, and Uninit can call it without a deadlock. The plug-ins are
    // destroyed once all have had Uninit.
    plugins.swap(plugins_);
  }
  for (auto& plugin : plugins) plugin->Uninit();
}

Application::IPlugin* PluginRegistry::Find(const char* name) {
  if (!name) return nullptr;
  std::lock_guard guard(lock_);
  for (auto& plugin : plugins_)
    if (std::strcmp(plugin->Name(), name) == 0) return plugin.get();
  return nullptr;
}

std::vector<std::string> PluginRegistry::Names() {
  std::lock_guard guard(lock_);
  std::vector<std::string> names;
  for (auto& plugin : plugins_) names.emplace_back(plugin->Name());
  return names;
}
