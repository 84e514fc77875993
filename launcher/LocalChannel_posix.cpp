/*
 * Runs the channel over Unix sockets and checks who is at the other end. The peer check goes from
 * identification to user to logon session, and the first test that fails supplies the returned
 * reason.
 */
#include <sys/socket.h>
#include <unistd.h>

#include "LocalChannel.h"
#include "win32/api.h"

bool listenForUser(QLocalServer& server, const QString& name, QString& error) {
  // The socket file is made the user's alone (read, write and search by the owner only).
  server.setSocketOptions(QLocalServer::UserAccessOption);
  if (server.listen(name)) return true;
  error = server.errorString();
  return false;
}

bool connectToServer(QLocalSocket& socket, const QString& name, int timeoutMs) {
  socket.connectToServer(name, QIODevice::ReadWrite);
  return socket.waitForConnected(timeoutMs);
}

QString untrustedPeer(const QLocalSocket& socket, PeerRole role) {
  const char* side = role == PeerRole::Server ? "server" : "client";
  ucred peer = {};
  socklen_t size = sizeof peer;
  // The kernel supplies these credentials, not the peer's own messages; an answer of another size
  // counts as unidentified.
  if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      size != sizeof peer)
    return QString("the %1 process cannot be identified").arg(side);
  // The effective user ids are compared, since SO_PEERCRED reports the peer's effective id.
  if (peer.uid != geteuid())
    return QString("the %1 process %2 runs as user %3, not %4").arg(side).arg(peer.pid).arg(peer.uid).arg(geteuid());
  DWORD own = 0;
  DWORD theirs = 0;
  // A session that cannot be found for either process is a refusal, not a match.
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &own) ||
      !ProcessIdToSessionId(static_cast<DWORD>(peer.pid), &theirs))
    return QString("the logon session of the %1 process %2 cannot be found").arg(side).arg(peer.pid);
  if (own != theirs)
    return QString("the %1 process %2 runs in logon session %3, not %4").arg(side).arg(peer.pid).arg(theirs).arg(own);
  return {};
}
