// The framework log: one line per call in logs/client.log (appended with single writes, so
// several processes can share the file), echoed to the line callback and handed, split into
// time stamp and text, to the callback of the line's level.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "AppendFile.h"
#include "framework/Interfaces.h"

class Logger final : public Application::ILogger {
 public:
  using LineCallback = std::function<void(const char*)>;
  using LevelCallback = std::function<void(const char*, const char*)>;

  static Logger& Instance();

  void Open(const std::filesystem::path& file);
  // Ends logging for good: nothing is written or handed on afterwards.
  void Stop();
  void SetLineCallback(LineCallback callback);
  void SetLevelCallback(int level, LevelCallback callback);

  void Log(int level, const char* format, ...) override;
  void Write(int level, const std::string& text);

 private:
  std::mutex lock_;
  AppendFile file_;
  bool stopped_ = false;
  LineCallback line_;
  std::map<int, LevelCallback> levels_;
};
