// Calls into the reporter plug-in "ExePluginReporter", reached through the framework.
// Methods: 1 OssInit (empty block), 3 ReportLog (int64 time, string, string, bool false),
// 4 ReportEvent (int64 time, string event id, string JSON, int32 type, bool false),
// 9 BackupLocalLog (bool). Without the plug-in every call is skipped.
// Usable from any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "CrashLocalSet.h"
#include "ReportPluginStatistics.h"
#include "framework/Singleton.h"

class ArgWriter;

class ReportPluginHelper : public ReportPluginStatistics,
                           public Tools::CSingleton<ReportPluginHelper>,
                           public CrashLocalSet {
 public:
  static ReportPluginHelper* instance();

  // Calls ossInit whenever the reporter plug-in announces itself (event 5).
  void watchPluginReady();
  void onPluginReady(unsigned event, const char* data, int length);
  void ossInit();
  void backupLocalLog(bool value);
  void reportLog(const QByteArray& first, const QByteArray& second);
  // flag set: the monotonic time (TimeB), else the wall clock (TimeA).
  void reportEvent(const QString& eventId, const QByteArray& json, int type, bool flag);
  void report(const QString& eventId, const QJsonObject& json, bool flag) override;

 private:
  // Skipped without the plug-in; otherwise builds the block, writes the trace line (for a
  // non-null trace argument) and calls the plug-in.
  void invoke(int method, const char* name, const std::function<ArgWriter()>& block, const char* traceArgument);

  int holdAnswer = 0;
};
