/*
 * Prepares crash reporting once the configuration is available: it empties the work folder, then
 * registers the callback that marks a main crash and reports a written dump as an event.
 */
#include "CrashCapture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "ClearFolder.h"
#include "ReportPluginHelper.h"
#include "crashhandler/CrashHandler.h"

void onConfigReady(Application::IApplication& app) {
  auto* config = dynamic_cast<Application::IConfig*>(app.Config());
  const QString workFolder = config ? QString::fromUtf8(config->WorkFolder()) : QString();
  // ClearFolder.cpp would turn an empty path into a bare separator, the root folder.
  if (!workFolder.isEmpty()) clearFolder(workFolder, false);
  Tools::CSingleton<CrashHandler>::GetInstance()->InitDumpHandler("Corvexa", onDumpWritten, nullptr);
}

void onDumpWritten(const wchar_t*, void*) {
  ReportPluginHelper* helper = ReportPluginHelper::instance();
  helper->setMainCrash("Corvexa");
  QJsonObject crash;
  crash["description"] = "Corvexa";
  helper->reportEvent("DM1002", QJsonDocument(crash).toJson(QJsonDocument::Compact), 1, false);
}
