// The built-in reporter plug-in "ExePluginReporter". It keeps a record of every call it
// receives: one JSON object per line in logs/reports.jsonl with the method id, its name and
// the decoded argument block (methods 1 OssInit, 3 ReportLog, 4 ReportEvent, 9 BackupLocalLog).
#pragma once

#include <filesystem>

#include "framework/Interfaces.h"

class ExePluginReporter final : public Application::IPlugin {
 public:
  explicit ExePluginReporter(std::filesystem::path record);

  bool Init() override;
  void Uninit() override {}
  const char* Name() override { return "ExePluginReporter"; }
  void Invoke(int method, const char* data, int length, Application::Completion done) override;

 private:
  const std::filesystem::path record_;
};
