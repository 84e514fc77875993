/*
 * Passes the single-instance work to its QtLocalPeer, and both re-emits and handles the messages
 * the peer receives. The signal is connected first, so it is emitted before the window is raised.
 */
#include "QtSingleapp.h"

#include "QtLocalPeer.h"
#include "framework/Tools.h"

QtSingleapp::QtSingleapp(int& argc, char** argv, const QString& identifier)
    : QApplication(argc, argv), peer(new QtLocalPeer(this, identifier)) {
  connect(peer, &QtLocalPeer::messageReceived, this, &QtSingleapp::messageReceived);
  connect(peer, &QtLocalPeer::messageReceived, this, &QtSingleapp::onMessageReceived);
}

// More than a query: when no other copy holds the lock, this call takes it and starts listening.
bool QtSingleapp::isRunning() { return peer->isClient(); }

bool QtSingleapp::sendMessage(const QString& message, int timeout) { return peer->sendMessage(message, timeout); }

void QtSingleapp::onMessageReceived(const QString& message) {
  if (message == QLatin1String("raise_window_noop")) Tools::ActiveProcessMainWindow();
}
