// The setup program the updater starts with "/Silentinstall", and whether it still runs.
#pragma once

#include <memory>
#include <string>

class SetupProcess {
 public:
  // Starts `program /Silentinstall`; null when it cannot start.
  static std::unique_ptr<SetupProcess> Start(const std::string& program);
  virtual ~SetupProcess() = default;
  virtual bool Running() = 0;
};
