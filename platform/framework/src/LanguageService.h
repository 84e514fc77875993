// The language service: "key=text" tables. Lines beginning with "#" are comments, blank
// lines are skipped, a line splits at its first "="; a later table overrides entries.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "framework/Interfaces.h"

class LanguageService final : public Application::ILanguage {
 public:
  bool Init() override { return true; }
  void Uninit() override {}
  void Load(const char* table) override;
  const char* Lookup(const char* key) override;
  size_t Size();

 private:
  std::mutex lock_;
  std::map<std::string, std::string> texts_;  // node-based: a text stays put until its key is loaded again
};
