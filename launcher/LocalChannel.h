// The single-instance channel's end points, checked so that only this user's copies in this
// logon session talk to each other: the server's name is restricted to the user and not
// shared with a server someone else set up under it first, and each side asks who runs the
// process at the other end before trusting it. Host differences live in LocalChannel_win.cpp
// (named pipes) and LocalChannel_posix.cpp (Unix sockets).
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QString>

// Listens on name for this user only. False, with the reason in error, when listening fails,
// also when a server of another program already holds the name.
bool listenForUser(QLocalServer& server, const QString& name, QString& error);

// One attempt to connect to the server of name within timeoutMs; on Windows the connection
// allows the server to identify this process but never to act as it.
bool connectToServer(QLocalSocket& socket, const QString& name, int timeoutMs);

enum class PeerRole { Server, Client };

// Empty when the process at the other end of the connected socket (in the given role) runs
// as this user in this logon session; otherwise why it is not trusted.
QString untrustedPeer(const QLocalSocket& socket, PeerRole role);
