/*
 * Loads two language tables, installs a translator over the language service and arranges for its
 * release. The release path is chosen once, from the property "removeTranslator", and both paths
 * end in releaseTranslator, which moves the work to the main thread when needed. Without an
 * ILanguage service neither tables nor translator are set up.
 */
#include "LanguageSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <memory>

#include "QQuilletTranslate.h"
#include "framework/Tools.h"

void setupLanguage(Application::IApplication& app) {
  auto* language = dynamic_cast<Application::ILanguage*>(app.Language());
  if (!language) return;
  if (Tools::os_is_ch_lang()) {
    loadLanguageTable(*language, ":/Res/Lang/lang_default_zh_cn.txt");
    loadLanguageTable(*language, ":/Res/Lang/lang_zh_cn.txt");
  } else {
    loadLanguageTable(*language, ":/Res/Lang/lang_default_en_us.txt");
    loadLanguageTable(*language, ":/Res/Lang/lang_en_us.txt");
  }

  auto* translator = new QQuilletTranslate(app.Language());
  char removeTranslator[32] = {};
  app.Properties()->Get("removeTranslator", removeTranslator, sizeof removeTranslator);
  // Any non-empty value selects release at quit; the zeroed buffer reads as not set if Get writes
  // nothing.
  if (removeTranslator[0] != 0) {
    QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
        [&app, translator] { releaseTranslator(app, translator); }, Qt::DirectConnection);
  } else {
    // The framework may send event 2 more than once; the translator is released only once.
    auto released = std::make_shared<std::atomic<bool>>(false);
    const int ticket =
        app.Subscribe(Application::TranslatorRelease, [&app, translator, released](unsigned, const char*, int) {
          // The first event gets false from exchange and releases; a second gets true and does
          // nothing, even when both arrive on different threads.
          if (!released->exchange(true)) releaseTranslator(app, translator);
        });
    app.Subscriptions()->Hold(ticket);
  }
  QCoreApplication::installTranslator(translator);
}

void loadLanguageTable(Application::ILanguage& language, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString table = QString::fromUtf8(file.readAll());
  language.Load(table.toUtf8().constData());
  file.close();
}

void releaseTranslator(Application::IApplication& app, QQuilletTranslate* translator) {
  auto release = [translator] {
    QCoreApplication::removeTranslator(translator);
    translator->deleteLater();
  };
  // Already on the main thread the release runs at once; from another thread it is posted.
  if (app.MainThread()->IsCurrent()) {
    release();
    return;
  }
  app.MainThread()->Post(release, 0);
}
