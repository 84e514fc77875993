// A process of the tests at either end of the single-instance channel, standing in for a
// program that is not the user's own copy (it runs in the logon session it is started with):
//   channel_peer listen SOCKET FILE   takes the socket's name (the file at that path is
//                                     replaced), says "listening", and appends whatever each
//                                     connection sends to FILE, one line per connection
//   channel_peer send SOCKET TEXT     connects, sends TEXT and prints "ack" when the server
//                                     answers, "dropped" when it ends the connection first,
//                                     "unconnected" when no connection is made
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

namespace {

int listen(const QString& name, const QString& output) {
  QLocalServer server;
  QLocalServer::removeServer(name);
  if (!server.listen(name)) {
    std::printf("cannot listen: %s\n", qPrintable(server.errorString()));
    return 1;
  }
  std::printf("listening\n");
  std::fflush(stdout);
  for (;;) {
    if (!server.waitForNewConnection(-1)) return 1;
    QLocalSocket* socket = server.nextPendingConnection();
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (socket->state() == QLocalSocket::ConnectedState && timer.elapsed() < 3000)
      if (socket->waitForReadyRead(100)) received += socket->readAll();
    received += socket->readAll();
    QFile file(output);
    file.open(QIODevice::Append);
    file.write(received + "\n");
    delete socket;
  }
}

int send(const QString& name, const QString& text) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(3000)) {
    std::printf("unconnected\n");
    return 0;
  }
  socket.write(text.toUtf8());
  socket.waitForBytesWritten(3000);
  QByteArray answer;
  while (answer.size() < 3 && socket.waitForReadyRead(5000)) answer += socket.readAll();
  std::printf("%s\n", answer == "ack" ? "ack" : "dropped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() == 4 && arguments[1] == "listen") return listen(arguments[2], arguments[3]);
  if (arguments.size() == 4 && arguments[1] == "send") return send(arguments[2], arguments[3]);
  std::fprintf(stderr, "usage: channel_peer listen SOCKET FILE | send SOCKET TEXT\n");
  return 2;
}
