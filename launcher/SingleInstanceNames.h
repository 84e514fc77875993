// Names that every copy of one application derives alike, so copies find each other: the
// local socket, its lock file and (in QtLockedFile) the mutexes.
#pragma once

#include <QString>
#include <optional>

// "qtsingleapp-" + up to 6 ASCII letters of the identifier + "-" + CRC-16 of its UTF-8 bytes
// in hex + ("-" + the logon session in hex, when the session can be asked for).
QString singleInstanceSocketName(const QString& identifier, std::optional<unsigned long> session);
// Qt's temporary folder + "/" + the socket name + "-lockfile".
QString singleInstanceLockFileName(const QString& socketName);
// This process's logon session: nullopt when the system cannot tell sessions apart
// ("ProcessIdToSessionId" missing from "kernel32"), 0 when asking fails.
std::optional<unsigned long> currentLogonSession();
