// SIGTERM and SIGINT ask the client to quit where the host has them: the handler only
// writes to a pipe, and the GUI thread reads it and calls the quit callback.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

class QuitSignals final : public QObject {
 public:
  explicit QuitSignals(std::function<void()> onQuit);
  ~QuitSignals() override;

 private:
  void Drain();

  std::function<void()> onQuit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};
