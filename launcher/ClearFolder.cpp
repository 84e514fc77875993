#include "ClearFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool clearFolder(const QString& path, bool removeIfEmpty) {
  if (!QDir(path).exists()) return true;
  QString folder = QDir::toNativeSeparators(path);
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  const QFileInfoList entries = QDir(folder).entryInfoList(
      QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
  if (entries.isEmpty() && removeIfEmpty) {
    QDir(folder).removeRecursively();
    return true;
  }
  bool cleared = true;
  for (const QFileInfo& entry : entries) {
    if (entry.isFile() || entry.isSymLink()) {
      QFile::setPermissions(entry.absoluteFilePath(), QFileDevice::WriteOwner);
      if (!QFile::remove(entry.absoluteFilePath())) cleared = false;
    } else if (!clearFolder(entry.absoluteFilePath(), true)) {
      cleared = false;
    }
  }
  return cleared;
}
