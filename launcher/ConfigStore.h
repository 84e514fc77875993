// One of the framework's configuration stores. A store without a handle reads the defaults
// and refuses writes; every write reopens the file first and saves it after, so copies of
// the program running side by side do not undo each other's changes.
#pragma once

#include <cstdint>

#include "framework/Interfaces.h"

class ConfigStore {
 public:
  explicit ConfigStore(Tools::config_data* handle) : handle(handle) {}
  // Store 0 or 1 of the framework (a store without a handle when there is none).
  static ConfigStore of(Application::IApplication* app, int index);

  int64_t getInt(const char* section, const char* key, int64_t fallback) const;
  bool setInt(const char* section, const char* key, int64_t value);
  bool setString(const char* section, const char* key, const char* value);
  bool removeSection(const char* section);
  bool reopen();

 private:
  Tools::config_data* handle;
};
