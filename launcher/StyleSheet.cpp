/*
 * Reads through QFile, which also opens ":/" resource paths, so the resource file holding the
 * sheet must be registered before the call.
 */
#include "StyleSheet.h"

#include <QFile>

QString readStyleSheet(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  file.close();
  return text;
}
