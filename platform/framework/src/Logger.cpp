/*
 * Formats a message, stamps it, appends it to the file and passes it to the callbacks. Log ends in
 * Write, which does the output under one lock, shared with the setters. Before Open, lines still
 * reach the callbacks.
 */
#include "Logger.h"

#include <QCoreApplication>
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
  // The first file stays, and Stop cannot be undone.
  if (file_.IsOpen() || stopped_) return;
  file_ = AppendFile(file);
}

void Logger::Stop() {
  std::lock_guard guard(lock_);
  stopped_ = true;
  file_ = AppendFile();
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
  // The measuring call uses up its argument list, so it gets a copy and the real call gets the
  // original.
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // "id 7" measures 4 and needs 5 bytes with the final zero. A format error gives an empty text.
  std::vector<char> text(size > 0 ? size + 1 : 1, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  Write(level, text.data());
}

void Logger::Write(int level, const std::string& text) {
  std::string stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz").toStdString();
  std::string line = stamp + " [" + std::to_string(QCoreApplication::applicationPid()) + "] <" + std::to_string(level) + "> " + text;
  LineCallback echo;
  LevelCallback forward;
  {
    std::lock_guard guard(lock_);
    if (stopped_) return;
    file_.Append(line + "\n");
    echo = line_;
    // find, unlike [], adds no empty entry for levels without a callback.
    if (auto it = levels_.find(level); it != levels_.end()) forward = it->second;
  }
  // Callbacks run unlocked: they may log themselves.
  if (echo) echo(line.c_str());
  if (forward) forward(stamp.c_str(), text.c_str());
}
