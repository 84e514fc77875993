// A temporary machine for the wizard's rules: English UI, x64, drive C: plus drives with
// fixed free-space figures, the skin's language table loaded, and the dialogs shown so far.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skinui/skinui.h"
#include "temp_machine.h"

inline const char* kWizardMachineIni =
    "[System]\nUILanguage=1033\nArchitecture=x64\nIsAdmin=1\n"
    "[Drives]\nC=drive_c,fixed\n"
    "D=drive_d,fixed,free=52428800\n"  // 50 MiB
    "E=drive_e,fixed,free=52428799\n"  // a byte short of 50 MiB: 49 MiB
    "Z=/,remote\n";

class WizardMachine {
 public:
  explicit WizardMachine(const std::string& machineIni = kWizardMachineIni) : machine_(machineIni) {
    CPaintManagerUI::SetInstance(nullptr);
    loaded_ = CPaintManagerUI::LoadResourceZip(133, L"SkinZip") && CPaintManagerUI::SetLangXmlInZip(L"lang.xml") &&
              CPaintManagerUI::SetDefLang(L"en_us");
  }
  bool LanguageLoaded() const { return loaded_; }
  const std::filesystem::path& root() const { return machine_.root(); }

  // The lines of dialogs.log, one JSON object each.
  std::vector<std::string> Dialogs() const {
    std::vector<std::string> lines;
    std::ifstream in(machine_.root() / "dialogs.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  TempMachine machine_;
  bool loaded_ = false;
};

// The value of a string field of a dialogs.log line ("" when missing); no escapes expected.
inline std::string DialogField(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}
