/*
 * Packs reports into argument blocks and hands them to the reporter plug-in by method number. The
 * calls meet in invoke, which looks the plug-in up afresh each time and passes an empty
 * completion, so no result comes back. The time is read before that lookup, in the calling method.
 * Once watchPluginReady has subscribed, the plug-in's ready event leads to ossInit.
 */
#include "ReportPluginHelper.h"

#include <QJsonDocument>
#include <cstring>
#include <string>

#include "ArgBlock.h"
#include "framework/Application.h"

namespace {

constexpr char kReporter[] = "ExePluginReporter";

int64_t readTime(bool monotonic) {
  Application::IApplication* app = Application::App();
  if (!app) return 0;
  Application::IClockSource* clock = app->Clock()->Source();
  return monotonic ? clock->TimeB() : clock->TimeA();
}

}  // namespace

ReportPluginHelper* ReportPluginHelper::instance() { return GetInstance(); }

void ReportPluginHelper::watchPluginReady() {
  Application::IApplication* app = Application::App();
  if (!app) return;
  const int ticket = app->Subscribe(Application::PluginReady, [this](unsigned event, const char* data, int length) {
    onPluginReady(event, data, length);
  });
  holdAnswer = app->Subscriptions()->Hold(ticket);
}

void ReportPluginHelper::onPluginReady(unsigned, const char* data, int length) {
  ArgReader reader(data, length);
  std::string name;
  reader.readString(name);
  // Events that carry another plug-in's name are ignored.
  if (name == kReporter) ossInit();
}

void ReportPluginHelper::ossInit() {
  // The trace argument is empty but not null, so the line "ExePluginReporter::OssInit()" is still
  // logged.
  invoke(1, "OssInit", [] { return ArgWriter(); }, "");
}

void ReportPluginHelper::backupLocalLog(bool value) {
  invoke(9, "BackupLocalLog", [value] { return ArgWriter().appendBool(value); }, value ? "1" : "0");
}

void ReportPluginHelper::reportLog(const QByteArray& first, const QByteArray& second) {
  const int64_t time = readTime(true);
  auto block = [&] {
    ArgWriter writer;
    // The values carry no names, so their order must stay as the plug-in's method 3 expects.
    writer.appendInt64(time).appendString(first.toStdString()).appendString(second.toStdString()).appendBool(false);
    return writer;
  };
  // A null trace argument keeps this call out of the log.
  invoke(3, "ReportLog", block, nullptr);
}

void ReportPluginHelper::reportEvent(const QString& eventId, const QByteArray& json, int type, bool flag) {
  const int64_t time = readTime(flag);
  auto block = [&] {
    ArgWriter writer;
    writer.appendInt64(time).appendString(eventId.toStdString()).appendString(json.toStdString());
    writer.appendInt32(type).appendBool(false);
    return writer;
  };
  invoke(4, "ReportEvent", block, nullptr);
}

void ReportPluginHelper::report(const QString& eventId, const QJsonObject& json, bool flag) {
  // This 4 is the event's type field, not the method number, which happens to be 4 too.
  reportEvent(eventId, QJsonDocument(json).toJson(QJsonDocument::Compact), 4, flag);
}

void ReportPluginHelper::invoke(int method, const char* name, const std::function<ArgWriter()>& block,
                                const char* traceArgument) {
  Application::IApplication* app = Application::App();
  Application::IPlugin* reporter = app ? app->Plugins()->Find(kReporter) : nullptr;
  if (!reporter) return;
  // Built only once the plug-in is found, so a skipped call costs no packing; the local keeps the
  // bytes alive during Invoke.
  const ArgWriter arguments = block();
  if (traceArgument) {
    const std::string trace = std::string(kReporter) + "::" + name + "(" + traceArgument + ")";
    // Passing the text through "%s" keeps a percent sign in it from being read as a format.
    app->Logger()->Log(300, "%s", trace.c_str());
  }
  reporter->Invoke(method, arguments.data(), arguments.size(), Application::Completion());
}
