#include "Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <cstdarg>
#include <cstdio>
#include <vector>

Logger& Logger::Instance() {
  static Logger logger;
  return logger;
}

void Logger::Open(const std::filesystem::path& file) {
  std::lock_guard guard(lock_);
  if (fd_ >= 0 || stopped_) return;
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void Logger::Stop() {
  std::lock_guard guard(lock_);
  stopped_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Logger::SetLineCallback(LineCallback callback) {
  std::lock_guard guard(lock_);
  line_ = std::move(callback);
}

void Logger::SetLevelCallback(int level, LevelCallback callback) {
  std::lock_guard guard(lock_);
  levels_[level] = std::move(callback);
}

void Logger::Log(int level, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> text(size > 0 ? size + 1 : 1, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  Write(level, text.data());
}

void Logger::Write(int level, const std::string& text) {
  std::string stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString();
  std::string line = stamp + " [" + std::to_string(getpid()) + "] <" + std::to_string(level) + "> " + text;
  LineCallback echo;
  LevelCallback forward;
  {
    std::lock_guard guard(lock_);
    if (stopped_) return;
    if (fd_ >= 0) {
      std::string record = line + "\n";
      [[maybe_unused]] ssize_t written = ::write(fd_, record.data(), record.size());
    }
    echo = line_;
    if (auto it = levels_.find(level); it != levels_.end()) forward = it->second;
  }
  // Callbacks run unlocked: they may log themselves.
  if (echo) echo(line.c_str());
  if (forward) forward(stamp.c_str(), text.c_str());
}
