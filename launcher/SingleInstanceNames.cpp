/*
 * Builds the names by which copies of one application find each other. The socket name is a pure
 * function of identifier and session, and the lock file name is built on top of it, so copies
 * agree only if they pass the same identifier and session. The session comes from a kernel32
 * function resolved at run time, and its absence is passed on as nullopt, which leaves the session
 * part off the name.
 */
#include "SingleInstanceNames.h"

#include <QDir>
#include <QLibrary>
#include <QRegularExpression>

#include "win32/api.h"

namespace {

using ProcessIdToSessionIdFunction = BOOL(WINAPI*)(DWORD, DWORD*);

// Looked up once per process.
ProcessIdToSessionIdFunction sessionLookup() {
  // Resolved by name instead of linked, so a missing export yields null here and does not stop the
  // program from loading.
  static const auto function =
      reinterpret_cast<ProcessIdToSessionIdFunction>(QLibrary::resolve("kernel32", "ProcessIdToSessionId"));
  return function;
}

}  // namespace

QString singleInstanceSocketName(const QString& identifier, std::optional<unsigned long> session) {
  QString prefix = identifier;
  // Letters are filtered before the cut: "Corvexa" gives "Corvex", "My App 2" gives "MyApp".
  prefix.remove(QRegularExpression("[^a-zA-Z]"));
  prefix.truncate(6);
  const QByteArray utf8 = identifier.toUtf8();
  // Taken over the whole identifier, so that identifiers sharing their first six letters can still
  // get different names.
  const quint16 checksum = qChecksum(utf8.constData(), static_cast<uint>(utf8.size()));
  QString name = "qtsingleapp-" + prefix + "-" + QString::number(checksum, 16);
  if (session) name += "-" + QString::number(*session, 16);
  return name;
}

QString singleInstanceLockFileName(const QString& socketName) {
  return QDir(QDir::tempPath()).absolutePath() + "/" + socketName + "-lockfile";
}

std::optional<unsigned long> currentLogonSession() {
  ProcessIdToSessionIdFunction lookup = sessionLookup();
  if (!lookup) return std::nullopt;
  DWORD session = 0;
  // This 0 is a real value, unlike nullopt: the socket name then ends in "-0".
  if (!lookup(GetCurrentProcessId(), &session)) return 0;
  return session;
}
