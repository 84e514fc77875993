/*
 * Guards a framework store handle and passes reads and writes on to Tools. A write reopens the
 * store, makes its change and then saves; a new setter must keep that order, or it would save over
 * other copies' values with stale ones.
 */
#include "ConfigStore.h"

#include "framework/Tools.h"

ConfigStore ConfigStore::of(Application::IApplication* app, int index) {
  // A null app, a null Config() or one that is not an IConfig gives a store without a handle.
  auto* config = app ? dynamic_cast<Application::IConfig*>(app->Config()) : nullptr;
  return ConfigStore(config ? config->Store(index) : nullptr);
}

int64_t ConfigStore::getInt(const char* section, const char* key, int64_t fallback) const {
  if (!handle) return fallback;
  return Tools::config_get_int(handle, section, key, fallback);
}

bool ConfigStore::setInt(const char* section, const char* key, int64_t value) {
  if (!handle) return false;
  Tools::config_reopen(handle);
  Tools::config_set_int(handle, section, key, value);
  Tools::config_save(handle);
  return true;
}

bool ConfigStore::setString(const char* section, const char* key, const char* value) {
  if (!handle) return false;
  Tools::config_reopen(handle);
  Tools::config_set_string(handle, section, key, value);
  Tools::config_save(handle);
  return true;
}

bool ConfigStore::removeSection(const char* section) {
  if (!handle) return false;
  Tools::config_reopen(handle);
  // Held until after the save, which runs even when nothing was removed.
  const bool removed = Tools::config_remove_section(handle, section);
  Tools::config_save(handle);
  return removed;
}

bool ConfigStore::reopen() { return Tools::config_reopen(handle); }
