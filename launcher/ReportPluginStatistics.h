// Something that reports statistics events.
#pragma once

#include <QJsonObject>
#include <QString>

class ReportPluginStatistics {
 public:
  virtual ~ReportPluginStatistics() = default;
  // Sends the event with the object as compact JSON; flag picks the monotonic time.
  virtual void report(const QString& eventId, const QJsonObject& json, bool flag) = 0;
};
