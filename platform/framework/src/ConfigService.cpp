/*
 * Prepares the work folder and opens the two stores. Init must come first: until then Store gives
 * null and WorkFolder an empty string. The service owns the stores it hands out.
 */
#include "ConfigService.h"

#include "PathText.h"
#include "framework/Tools.h"

namespace fs = std::filesystem;

ConfigService::ConfigService(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

bool ConfigService::Init() {
  if (dataFolder_.empty()) return false;
  std::error_code ec;
  fs::create_directories(dataFolder_ / "work", ec);
  workFolder_ = Utf8Text(dataFolder_ / "work");
  for (int i = 0; i < 2; ++i) {
    stores_[i] = std::make_unique<Tools::config_data>(dataFolder_ / ("store" + std::to_string(i) + ".ini"));
    // A store that fails to load is still handed out, but marked unread.
    Tools::config_reopen(stores_[i].get());
  }
  return true;
}

Tools::config_data* ConfigService::Store(int index) {
  if (index < 0 || index > 1) return nullptr;
  return stores_[index].get();
}
