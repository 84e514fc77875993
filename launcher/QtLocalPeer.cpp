#include "QtLocalPeer.h"

#include <QLocalSocket>
#include <QThread>

#include "LocalChannel.h"
#include "SingleInstanceNames.h"

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& identifier)
    : QObject(parent),
      identifier(identifier),
      socketName(singleInstanceSocketName(identifier, currentLogonSession())),
      server(new QLocalServer(this)) {
  lockFile.setFileName(singleInstanceLockFileName(socketName));
  lockFile.open(QIODevice::ReadWrite);
}

bool QtLocalPeer::isClient() {
  if (lockFile.isLocked()) return false;
  if (lockFile.lock(QtLockedFile::WriteLock, false)) {
    startListening();
    return false;
  }
  if (lockFile.heldElsewhere()) return true;
  // No other copy was seen: a lock that cannot be taken must not keep the client from
  // starting, nor be mistaken for a copy that runs.
  qWarning("QtLocalPeer: cannot take the lock on %s; starting as the first copy", qPrintable(lockFile.fileName()));
  startListening();
  return false;
}

void QtLocalPeer::startListening() {
  // A copy that ended without closing its server can leave the socket's name behind on
  // some systems; only the holder of the lock is the rightful owner of the name.
  if (lockFile.isLocked()) QLocalServer::removeServer(socketName);
  QString error;
  if (!listenForUser(*server, socketName, error))
    qWarning("QtSingleCoreApplication: listen on local socket failed, %s", qPrintable(error));
  connect(server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection);
}

bool QtLocalPeer::sendMessage(const QString& message, int timeout) {
  if (lockFile.isLocked()) return false;
  if (lockFile.lock(QtLockedFile::WriteLock, false)) {
    startListening();
    return false;
  }
  QLocalSocket socket;
  bool connected = false;
  for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
    if (attempt > 0) QThread::msleep(250);
    connected = connectToServer(socket, socketName, timeout / 2);
  }
  if (!connected) return false;
  // A server of someone else under the name gets nothing; this copy ends as when no first
  // copy answers.
  const QString stranger = untrustedPeer(socket, PeerRole::Server);
  if (!stranger.isEmpty()) {
    qWarning("QtLocalPeer: no message sent, %s", qPrintable(stranger));
    socket.abort();
    return false;
  }
  socket.write(message.toUtf8());
  const bool written = socket.waitForBytesWritten(timeout);
  if (!written) qWarning("QtLocalPeer:Send Message failed %s", socket.errorString().toLatin1().constData());
  socket.disconnectFromServer();
  return written;
}

void QtLocalPeer::receiveConnection() {
  QLocalSocket* socket = server->nextPendingConnection();
  if (!socket) return;
  // Checked before anything is read or waited for: a stranger neither delivers a message nor
  // holds the GUI thread.
  const QString stranger = untrustedPeer(*socket, PeerRole::Client);
  if (!stranger.isEmpty()) {
    qWarning("QtLocalPeer: connection refused, %s", qPrintable(stranger));
    delete socket;
    return;
  }
  if (!socket->waitForReadyRead(2000)) {
    qWarning("QtLocalPeer: Message reception failed %s", socket->errorString().toLatin1().constData());
    delete socket;
    return;
  }
  const QString message = QString::fromUtf8(socket->readAll());
  socket->write("ack", 3);
  socket->waitForBytesWritten(1000);
  socket->waitForDisconnected(1000);
  delete socket;
  emit messageReceived(message);
}
