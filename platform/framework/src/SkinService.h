// The skin service: resource files in the "SkinResource" folder beside the program.
#pragma once

#include <string>

#include "framework/Interfaces.h"

class SkinService final : public Application::ISkin {
 public:
  explicit SkinService(const std::string& programFolder);

  bool Init() override { return true; }
  void Uninit() override {}
  const char* SkinFile(int index) override;
  const char* CommonFile() override { return common_.c_str(); }

 private:
  const std::string light_, dark_, common_;
};
