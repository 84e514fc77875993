// Records a crash of the client for its next start to see.
#pragma once

#include <QString>

class CrashLocalSet {
 public:
  // Store 1, section "MainCrash": "Status" 1 and "ProName" the program name.
  void setMainCrash(const QString& programName);
};
