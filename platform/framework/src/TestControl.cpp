/*
 * Runs text commands that arrive as files in a folder named after the process id. The watcher
 * calls Scan, Scan reads and removes each file and hands its text to Run, and Run acts on the
 * application and reports through Answer into the log. skinIndex_ carries the current skin from
 * one command to the next, so a skin change can name both the old file and the new one.
 */
#include "TestControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <thread>

#include "ApplicationImpl.h"
#include "ArgBlock.h"
#include "Fault.h"
#include "Logger.h"
#include "MainWindow.h"
#include "PathText.h"
#include "framework/Tools.h"

namespace {

QString FirstLine(const QByteArray& text) {
  QString line = QString::fromUtf8(text).section('\n', 0, 0).trimmed();
  return line.isEmpty() ? "(empty)" : line;
}

QString ResourceFirstLine(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "(missing)";
  return FirstLine(file.readAll());
}

}  // namespace

bool TestControl::Requested() { return qgetenv("CORVEXA_TEST_CONTROL") == "1"; }

TestControl::TestControl(ApplicationImpl& app, const std::filesystem::path& dataFolder) : app_(app) {
  folder_ = QString::fromStdString(Utf8Text(dataFolder / "control" / std::to_string(QCoreApplication::applicationPid())));
  // The watcher can add only a path that exists, so the folder is made first.
  QDir().mkpath(folder_);
  skinIndex_ = static_cast<int>(Tools::config_get_int(app.Configuration().Store(1), "SKIN", "Index", 1));
  watcher_.addPath(folder_);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Scan(); });
  // Picks up commands already there; the watch starts earlier, so a file dropped in between is not
  // missed.
  Scan();
}

TestControl::~TestControl() { QDir(folder_).removeRecursively(); }

void TestControl::Scan() {
  QDir dir(folder_);
  // Name order is run order: 01.cmd goes before 02.cmd.
  for (const QString& name : dir.entryList({"*.cmd"}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    QString command = QString::fromUtf8(file.readAll()).trimmed();
    file.close();
    // Removed before it runs, so a scan started while the command is at work does not find it
    // again.
    file.remove();
    Run(command);
  }
}

void TestControl::Run(const QString& command) {
  const QString verb = command.section(' ', 0, 0);
  // Everything after the first space, so an argument may contain spaces itself.
  const QString rest = command.section(' ', 1);
  MainWindow* window = app_.Window();
  if (verb == "plugin") {
    app_.Publish(Application::PluginReady, BlockWriter().String(rest.toStdString()).Bytes());
    Answer("plugin " + rest + " announced");
  } else if (verb == "skin") {
    int index = rest.toInt();
    BlockWriter block;
    // The block holds the old path, then the new one, so skinIndex_ may change only after this.
    block.String(app_.SkinFiles().SkinFile(skinIndex_)).String(app_.SkinFiles().SkinFile(index));
    skinIndex_ = index;
    RaiseOnWorker(Application::SkinChanged, block.Bytes());
    Answer("skin " + rest + " raised; Comstyle.qss now " + ResourceFirstLine(":/Res/Qss/Comstyle.qss"));
  } else if (verb == "release-translator") {
    RaiseOnWorker(Application::TranslatorRelease, {});
    Answer("translator release raised");
  } else if (verb == "log") {
    Logger::Instance().Write(rest.section(' ', 0, 0).toInt(), rest.section(' ', 1).toStdString());
  } else if (verb == "translate") {
    Answer("translate " + rest + " = " + QCoreApplication::translate("Corvexa", rest.toUtf8().constData()));
  } else if (verb == "resource") {
    Answer("resource " + rest + " = " + ResourceFirstLine(rest));
  } else if (verb == "stylesheet") {
    Answer("stylesheet = " + FirstLine(qApp->styleSheet().toUtf8()));
  } else if (verb == "crash") {
    // Answered first, because the fault ends the process.
    Answer("crashing with " + rest);
    CauseFault(rest.toStdString());
  } else if (verb == "close" && window) {
    // With no main window, close and quit end in the unknown-command answer instead.
    window->close();
    Answer(QString("window closed"));
  } else if (verb == "quit" && window) {
    window->QuitAction()->trigger();
  } else {
    Answer("unknown command " + command);
  }
}

// Raises the event on a thread of its own and waits for it: the GUI thread stays busy, so
// nothing queued for it runs before the command's answer is written.
void TestControl::RaiseOnWorker(unsigned event, const std::string& block) {
  // The reference to block stays valid because join holds the caller here until the thread ends.
  std::thread worker([this, event, &block] { app_.Publish(event, block); });
  worker.join();
}

void TestControl::Answer(const QString& text) { Logger::Instance().Write(200, "control: " + text.toStdString()); }
