/*
 * Leaves the crash mark in store 1: first the status, then the program name as UTF-8.
 */
#include "CrashLocalSet.h"

#include "ConfigStore.h"
#include "framework/Application.h"

void CrashLocalSet::setMainCrash(const QString& programName) {
  ConfigStore store = ConfigStore::of(Application::App(), 1);
  store.setInt("MainCrash", "Status", 1);
  store.setString("MainCrash", "ProName", programName.toUtf8().constData());
}
