// Finds the first copy of an application in this logon session and talks to it: the first
// copy holds a write lock on the lock file and listens on the local socket; a later copy
// connects and sends one UTF-8 message per connection, answered by "ack". Only this user's
// processes in this logon session are talked to, either way (LocalChannel.h).
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "QtLockedFile.h"

class QtLocalPeer : public QObject {
  Q_OBJECT

 public:
  QtLocalPeer(QObject* parent, const QString& identifier);

  // True when another copy holds the lock; otherwise this copy takes it and listens.
  bool isClient();
  // Delivers the message to the copy holding the lock; true when the bytes were written.
  bool sendMessage(const QString& message, int timeout);

 Q_SIGNALS:
  void messageReceived(const QString& message);

 protected Q_SLOTS:
  void receiveConnection();

 private:
  void startListening();

  QString identifier;
  QString socketName;
  QLocalServer* server;
  QtLockedFile lockFile;
};
