// The launcher's application object: a QApplication that knows whether it is the first copy
// in this logon session, and forwards to / receives from the other copies.
#pragma once

#include <QApplication>
#include <QString>

class QtLocalPeer;

class QtSingleapp : public QApplication {
  Q_OBJECT

 public:
  QtSingleapp(int& argc, char** argv, const QString& identifier);

  // True when another copy holds this session's lock.
  bool isRunning();

 Q_SIGNALS:
  void messageReceived(const QString& message);

 public Q_SLOTS:
  bool sendMessage(const QString& message, int timeout = 5000);
  // "raise_window_noop" brings the main window to the front; other messages are ignored.
  void onMessageReceived(const QString& message);

 private:
  QtLocalPeer* peer;
};
