// The configuration service: the work folder and the two stores (store0.ini, store1.ini)
// in the client's data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ConfigData.h"
#include "framework/Interfaces.h"

class ConfigService final : public Application::IConfig {
 public:
  explicit ConfigService(std::filesystem::path dataFolder);

  bool Init() override;
  void Uninit() override {}
  const char* WorkFolder() override { return workFolder_.c_str(); }
  Tools::config_data* Store(int index) override;

 private:
  const std::filesystem::path dataFolder_;
  std::string workFolder_;
  std::unique_ptr<Tools::config_data> stores_[2];
};
