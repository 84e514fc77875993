/*
 * Holds the single framework instance and forwards the public functions to it or to the
 * process-wide logger. MakeNomalApplication creates it and DestroyApplication ends it; outside
 * that span App() is null and ticks do nothing.
 */
#include "framework/Application.h"

#include <QCoreApplication>
#include <memory>

#include "ApplicationImpl.h"
#include "DataFolder.h"
#include "Logger.h"

namespace {

std::unique_ptr<ApplicationImpl> g_app;

}  // namespace

ApplicationImpl* RunningApplication() { return g_app.get(); }

namespace Application {

InterfaceBase::~InterfaceBase() = default;

bool MakeNomalApplication(int argc, char** argv, std::function<bool(InterfaceBase*)> onReady,
                          std::function<void(bool)> onQuit) {
  if (g_app) return false;
  const auto& data = ClientDataFolder();
  if (!data.empty()) Logger::Instance().Open(data / "logs" / "client.log");
  std::string program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : ".";
  // Stored before Start runs, so that onReady can already reach the framework through App().
  g_app = std::make_unique<ApplicationImpl>(data, program, std::move(onQuit));
  Logger::Instance().Write(200, "framework starting");
  g_app->Start(onReady);
  // False here means no data folder was found, yet the framework has started and still needs
  // DestroyApplication.
  return !data.empty();
}

IApplication* App() { return g_app.get(); }

void SetLogCallback(std::function<void(const char*)> callback) { Logger::Instance().SetLineCallback(std::move(callback)); }

void SetLogCallback(int level, std::function<void(const char*, const char*)> callback) {
  Logger::Instance().SetLevelCallback(level, std::move(callback));
}

void StopLog() { Logger::Instance().Stop(); }

void ProcessMainThreadTask() {
  if (g_app) g_app->RunMainThreadTasks();
}

void DestroyApplication() {
  if (!g_app) return;
  // Stopped while g_app is still set, so code running during shutdown can use App().
  g_app->Stop();
  g_app.reset();
}

}  // namespace Application
