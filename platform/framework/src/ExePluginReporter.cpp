/*
 * Turns each call into one compact JSON line and appends it to the record file. Decode reads the
 * block's fields in order through a BlockReader, and Invoke marks the entry when they do not fit.
 * The caller's completion runs on the same thread, after the append.
 */
#include "ExePluginReporter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "AppendFile.h"
#include "ArgBlock.h"

namespace {

QString Text(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); }

// Decodes the block of a known method into the record; false when the block is short or
// holds bytes beyond the method's fields.
bool Decode(int method, BlockReader& in, QJsonObject& out) {
  switch (method) {
    case 1:
      out["name"] = "OssInit";
      break;
    case 3: {
      out["name"] = "ReportLog";
      auto time = in.Int64();
      // Declarators are evaluated left to right, so the two strings are read in block order.
      auto first = in.String(), second = in.String();
      auto flag = in.Bool();
      // All fields are checked before one is stored, so a short block leaves just the name in the
      // entry.
      if (!time || !first || !second || !flag) return false;
      // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
      out["time"] = static_cast<double>(*time);
      out["first"] = Text(first);
      out["second"] = Text(second);
      out["flag"] = *flag;
      break;
    }
    case 4: {
      out["name"] = "ReportEvent";
      auto time = in.Int64();
      auto id = in.String(), json = in.String();
      auto type = in.Int32();
      auto flag = in.Bool();
      if (!time || !id || !json || !type || !flag) return false;
      out["time"] = static_cast<double>(*time);
      out["event"] = Text(id);
      out["json"] = Text(json);
      out["type"] = *type;
      out["flag"] = *flag;
      break;
    }
    case 9: {
      out["name"] = "BackupLocalLog";
      auto flag = in.Bool();
      if (!flag) return false;
      out["flag"] = *flag;
      break;
    }
    default:
      out["name"] = "Unknown";
      // With no known layout the bytes left are not judged, so an unknown method is not marked
      // malformed.
      return true;
  }
  // Method 1 has no fields, so a single byte makes it malformed. Here the decoded fields stay in
  // the entry beside the mark.
  return in.Left() == 0;
}

}  // namespace

ExePluginReporter::ExePluginReporter(std::filesystem::path record) : record_(std::move(record)) {}

bool ExePluginReporter::Init() { return !record_.empty(); }

void ExePluginReporter::Invoke(int method, const char* data, int length, Application::Completion done) {
  QJsonObject entry;
  entry["pid"] = static_cast<int>(QCoreApplication::applicationPid());
  entry["method"] = method;
  BlockReader in(data, length);
  if (!Decode(method, in, entry)) entry["malformed"] = true;
  // JSON escapes line breaks inside strings, so the added one is the only one in the line.
  QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
  AppendFile(record_).Append(std::string_view(line.constData(), static_cast<size_t>(line.size())));
  if (done) done("", 0);
}
