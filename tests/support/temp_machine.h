// A fresh machine root for one test: sets $WINLAYER_ROOT to a new temporary folder,
// writes machine.ini lines if given, reloads the layer's machine, and removes it all after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/machine.h"

class TempMachine {
 public:
  explicit TempMachine(const std::string& machineIni = {}) {
    char pattern[] = "/tmp/winlayer-test-XXXXXX";
    root_ = mkdtemp(pattern);
    if (!machineIni.empty()) std::ofstream(root_ / "machine.ini") << machineIni;
    setenv("WINLAYER_ROOT", root_.c_str(), 1);
    winlayer::ReloadMachine();
  }
  ~TempMachine() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path drive_c() const { return root_ / "drive_c"; }

 private:
  std::filesystem::path root_;
};
