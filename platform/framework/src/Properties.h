// Client properties, read at start from the section "Properties" of configuration store 0
// (for example "removeTranslator=1").
#pragma once

#include <map>
#include <string>

#include "framework/Interfaces.h"

class Properties final : public Application::IProperties {
 public:
  void Load(Tools::config_data* store);
  bool Get(const char* name, char* buffer, int size) override;

 private:
  std::map<std::string, std::string> values_;
};
