/*
 * Keeps Qt's registered resource files in step with the current skin. The start path registers the
 * files and subscribes to the skin event; each event then unpacks two paths and hands them to the
 * swap, directly on the main thread or posted to it from another one. The common file is
 * registered once and is not part of the swap.
 */
#include "SkinResources.h"

#include <QFileInfo>
#include <QResource>
#include <string>

#include "ArgBlock.h"
#include "ConfigStore.h"

void applySkin(Application::IApplication& app, int index) {
  auto* skin = dynamic_cast<Application::ISkin*>(app.Skin());
  if (!skin) return;
  const QString path = QString::fromUtf8(skin->SkinFile(index));
  // Leaving here also skips the subscription and the write of the index, so an index without a
  // file is not stored.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QResource::registerResource(path);
  QResource::registerResource(QString::fromUtf8(skin->CommonFile()));
  const int ticket = app.Subscribe(Application::SkinChanged, [&app](unsigned event, const char* data, int length) {
    onSkinChanged(app, event, data, length);
  });
  app.Subscriptions()->Hold(ticket);
  ConfigStore::of(&app, 1).setInt("SKIN", "Index", index);
}

void onSkinChanged(Application::IApplication& app, unsigned, const char* data, int length) {
  // The reads must follow the order of the block: old path first, then new.
  ArgReader reader(data, length);
  std::string oldPath, newPath;
  reader.readString(oldPath);
  reader.readString(newPath);
  const QString from = QString::fromStdString(oldPath), to = QString::fromStdString(newPath);
  if (app.MainThread()->IsCurrent()) {
    swapSkinResource(from, to);
    return;
  }
  // The paths are captured by value because the posted task can run after this function's locals
  // are gone.
  app.MainThread()->Post([from, to] { swapSkinResource(from, to); }, 0);
}

void swapSkinResource(const QString& oldPath, const QString& newPath) {
  QResource::unregisterResource(oldPath);
  QResource::registerResource(newPath);
}
