/*
 * Wraps one INI store in calls that check their pointers, take the store's lock and then work on
 * the memory copy. Only config_reopen and config_save touch the file, so a set value lasts only
 * once it is saved.
 */
#include "ConfigData.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "framework/Tools.h"

namespace Tools {

bool config_reopen(config_data* data) {
  if (!data) return false;
  std::lock_guard guard(data->lock);
  // A failed load blocks config_save until a later reopen succeeds.
  data->unread = !data->ini.Load(data->file);
  return !data->unread;
}

bool config_save(config_data* data) {
  if (!data) return false;
  std::lock_guard guard(data->lock);
  return !data->unread && data->ini.Save(data->file);
}

int64_t config_get_int(config_data* data, const char* section, const char* key, int64_t fallback) {
  if (!data || !section || !key) return fallback;
  std::lock_guard guard(data->lock);
  auto text = data->ini.Get(section, key);
  if (!text || text->empty()) return fallback;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
  // number.
  errno = 0;
  long long value = std::strtoll(text->c_str(), &end, 10);
  // Text without leading digits gives the fallback, while "12abc" gives 12.
  if (end == text->c_str() || errno == ERANGE) return fallback;
  return value;
}

bool config_set_int(config_data* data, const char* section, const char* key, int64_t value) {
  if (!data || !section || !key) return false;
  std::lock_guard guard(data->lock);
  data->ini.Set(section, key, std::to_string(value));
  return true;
}

bool config_set_string(config_data* data, const char* section, const char* key, const char* value) {
  if (!data || !section || !key || !value) return false;
  std::lock_guard guard(data->lock);
  data->ini.Set(section, key, value);
  return true;
}

bool config_remove_section(config_data* data, const char* section) {
  if (!data || !section) return false;
  std::lock_guard guard(data->lock);
  return data->ini.RemoveSection(section);
}

}  // namespace Tools
