/*
 * Load copies a settings section into a map under the store's lock, and Get answers lookups from
 * that copy.
 */
#include "Properties.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "ConfigData.h"

void Properties::Load(Tools::config_data* store) {
  if (!store) return;
  std::lock_guard guard(store->lock);
  for (const auto& [name, value] : store->ini.Entries("Properties")) values_[name] = value;
}

bool Properties::Get(const char* name, char* buffer, int size) {
  if (!name) return false;
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  if (buffer && size > 0) {
    // Leaves one byte for the terminator: a size of 4 copies at most 3 characters of a longer
    // value.
    size_t count = std::min(it->second.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, it->second.data(), count);
    buffer[count] = '\0';
  }
  return true;
}
