/*
 * Empties a folder depth first, from one listing per level. An entry that cannot be deleted turns
 * the result false, but the loop goes on with the rest.
 */
#include "ClearFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool clearFolder(const QString& path, bool removeIfEmpty) {
  if (!QDir(path).exists()) return true;
  QString folder = QDir::toNativeSeparators(path);
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  const QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
      QDir::Unsorted);
  // Judged by the listing, so a folder emptied by the loop below stays.
  if (entries.isEmpty() && removeIfEmpty) {
    QDir(folder).removeRecursively();
    return true;
  }
  bool cleared = true;
  for (const QFileInfo& entry : entries) {
    const QString name = entry.absoluteFilePath();
    if (entry.isSymLink()) {
      // The link itself goes; what it points to is not ours to touch.
      if (!QFile::remove(name)) cleared = false;
    } else if (entry.isDir()) {
      if (!clearFolder(name, true)) cleared = false;
    } else {
      // Windows refuses to delete a read-only file, so it is made writable first.
      QFile::setPermissions(name, QFileDevice::WriteOwner);
      if (!QFile::remove(name)) cleared = false;
    }
  }
  return cleared;
}
