/*
 * Brings the framework's parts up in order and takes them down again. Start initialises the
 * services, then the plug-ins, window, quit signals and test control; Stop undoes this with the
 * services last. In between, RunMainThreadTasks drives the queued work, beginning with the plug-in
 * announcements that Start posted.
 */
#include "ApplicationImpl.h"

#include <QApplication>

#include "ArgBlock.h"
#include "ExePluginReporter.h"
#include "Logger.h"
#include "MainWindow.h"
#include "QuitSignals.h"
#include "TestControl.h"

// config_ reads the member dataFolder_, not the moved-from parameter; this relies on dataFolder_
// being declared first.
ApplicationImpl::ApplicationImpl(std::filesystem::path dataFolder, const std::string& programFolder,
                                 std::function<void(bool)> onQuit)
    : dataFolder_(std::move(dataFolder)), onQuit_(std::move(onQuit)), config_(dataFolder_), skin_(programFolder) {}

ApplicationImpl::~ApplicationImpl() = default;

void ApplicationImpl::Start(const std::function<bool(Application::InterfaceBase*)>& onReady) {
  auto& log = ::Logger::Instance();
  for (Application::InterfaceBase* service : {static_cast<Application::InterfaceBase*>(&config_),
                                              static_cast<Application::InterfaceBase*>(&skin_),
                                              static_cast<Application::InterfaceBase*>(&language_)}) {
    // A failed service is logged but does not end the start; onReady still receives it, and its
    // result is ignored.
    if (!service->Init()) log.Write(400, "service failed to start");
    // Loaded before onReady hears of the configuration, so the callback can already read the
    // properties.
    if (service == &config_) properties_.Load(config_.Store(0));
    if (onReady) onReady(service);
  }
  plugins_.Start(std::make_unique<ExePluginReporter>(dataFolder_ / "logs" / "reports.jsonl"));
  std::string names;
  for (const std::string& name : plugins_.Names()) names += (names.empty() ? "" : ", ") + name;
  log.Write(200, "plug-ins: " + names);
  // Queued rather than published at once, so handlers subscribed before the first tick still get
  // the events.
  mainThread_.Post([this] { AnnouncePlugins(); }, 0);

  // Captures this, so the window and the quit signals that hold copies must be gone before the
  // object is.
  auto quit = [this](bool bySignal) {
    ::Logger::Instance().Write(200, bySignal ? "quit requested by signal" : "quit requested from the window");
    if (onQuit_) onQuit_(bySignal);
  };
  // Without a QApplication, for instance under a plain QCoreApplication, no widget may be created
  // and the framework runs without a window.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    window_ = std::make_unique<MainWindow>([quit] { quit(false); });
    window_->show();
  }
  quitSignals_ = std::make_unique<QuitSignals>([quit] { quit(true); });
  if (TestControl::Requested()) control_ = std::make_unique<TestControl>(*this, dataFolder_);
  log.Write(200, "framework started, " + std::to_string(language_.Size()) + " texts loaded");
}

// The sources of outside requests go first, then the plug-ins while events and services still
// exist. Services end in the reverse of their start order, the configuration last.
void ApplicationImpl::Stop() {
  control_.reset();
  quitSignals_.reset();
  window_.reset();
  plugins_.Stop();
  events_.Clear();
  for (Application::InterfaceBase* service : {static_cast<Application::InterfaceBase*>(&language_),
                                              static_cast<Application::InterfaceBase*>(&skin_),
                                              static_cast<Application::InterfaceBase*>(&config_)})
    service->Uninit();
}

int ApplicationImpl::Subscribe(unsigned event, Application::EventHandler handler) {
  return events_.Subscribe(event, std::move(handler));
}

Application::ILogger* ApplicationImpl::Logger() { return &::Logger::Instance(); }

void ApplicationImpl::RunMainThreadTasks() {
  // Logs the first tick only, as a sign that the event loop was reached.
  if (!ticking_) {
    ticking_ = true;
    ::Logger::Instance().Write(200, "event loop running");
  }
  mainThread_.RunDue();
}

// Publishes one event per plug-in, each with the name as its argument block.
void ApplicationImpl::AnnouncePlugins() {
  for (const std::string& name : plugins_.Names())
    events_.Publish(Application::PluginReady, BlockWriter().String(name).Bytes());
}
