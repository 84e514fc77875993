// Corvexa.exe: the client's main executable. It lets one copy run per logon session, prepares
// font, skin, texts, style sheet, crash capture and report forwarding, hands the client's
// work to the application framework and runs the event loop until the framework asks to quit.
#include <QApplication>
#include <QFont>
#include <QtGlobal>

#include "CrashCapture.h"
#include "ConfigStore.h"
#include "LanguageSetup.h"
#include "QtSingleapp.h"
#include "ReportPluginHelper.h"
#include "SkinResources.h"
#include "StyleSheet.h"
#include "TestCrash.h"
#include "TimerLoop.h"
#include "corvexa_version.h"
#include "crashhandler/CrashHandler.h"
#include "framework/Application.h"
#include "framework/Tools.h"

namespace {

constexpr char kIdentifier[] = "Corvexa";
constexpr char kVersion[] = CORVEXA_VERSION;

// The framework reports each service it brings up; the skin comes before the language.
bool onInterfaceReady(Application::InterfaceBase* service) {
  Application::IApplication* app = Application::App();
  if (!app || !service) return true;
  if (service == app->Skin()) {
    applySkin(*app, static_cast<int>(ConfigStore::of(app, 1).getInt("SKIN", "Index", 1)));
  } else if (service == app->Language()) {
    setupLanguage(*app);
  } else if (service == app->Config()) {
    onConfigReady(*app);
  }
  return true;
}

void onQuitRequested(bool) { QCoreApplication::quit(); }

void echoLog(const char* line) { qDebug("%s", line); }

void forwardLevelLog(const char* first, const char* second) {
  ReportPluginHelper::instance()->reportLog(first, second);
}

}  // namespace

int main(int argc, char* argv[]) {
  QtSingleapp app(argc, argv, kIdentifier);
  if (app.isRunning()) {
    app.sendMessage("raise_window_noop", 5000);
    return 0;
  }

  QFont font = QApplication::font();
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setFamily("Microsoft YaHei");
  QApplication::setFont(font);
  QGuiApplication::setQuitOnLastWindowClosed(false);

  Tools::CSingleton<CrashHandler>::GetInstance()->SetupAppCenter();
  Application::MakeNomalApplication(argc, argv, onInterfaceReady, onQuitRequested);
  if (Application::IApplication* framework = Application::App())
    framework->Logger()->Log(300, "Application inited %s", kVersion);
  Test::TestCrash::instance()->arm(kIdentifier);
  TimerLoop timerLoop(Application::ProcessMainThreadTask);
  Application::SetLogCallback(echoLog);
  ReportPluginHelper::instance()->watchPluginReady();
  ConfigStore::of(Application::App(), 1).removeSection("AssistCrash");
  for (int level : {300, 100, 200, 400}) Application::SetLogCallback(level, forwardLevelLog);
  app.setStyleSheet(readStyleSheet(":/Res/Qss/Comstyle.qss"));

  const int exitCode = QApplication::exec();
  Application::StopLog();
  ReportPluginHelper::instance()->backupLocalLog(true);
  Application::DestroyApplication();
  Tools::os_close_current_process();
  return exitCode;
}
