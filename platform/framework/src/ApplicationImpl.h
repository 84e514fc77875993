// The running framework: owns the services, the plug-ins, the main window, the quit signals
// and the test control, and serves them as Application::IApplication.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Clock.h"
#include "ConfigService.h"
#include "EventBus.h"
#include "LanguageService.h"
#include "MainThreadQueue.h"
#include "PluginRegistry.h"
#include "Properties.h"
#include "SkinService.h"

class MainWindow;
class QuitSignals;
class TestControl;

class ApplicationImpl final : public Application::IApplication {
 public:
  ApplicationImpl(std::filesystem::path dataFolder, const std::string& programFolder,
                  std::function<void(bool)> onQuit);
  ~ApplicationImpl();

  // Brings up the services (reporting each to onReady), the plug-ins and the window.
  void Start(const std::function<bool(Application::InterfaceBase*)>& onReady);
  void Stop();

  int Subscribe(unsigned event, Application::EventHandler handler) override;
  Application::ISubscriptions* Subscriptions() override { return &events_; }
  Application::IMainThread* MainThread() override { return &mainThread_; }
  Application::IPlugins* Plugins() override { return &plugins_; }
  Application::InterfaceBase* Config() override { return &config_; }
  Application::IClock* Clock() override { return &clock_; }
  Application::ILogger* Logger() override;
  Application::IProperties* Properties() override { return &properties_; }
  Application::InterfaceBase* Skin() override { return &skin_; }
  Application::InterfaceBase* Language() override { return &language_; }

  void Publish(unsigned event, const std::string& block) { events_.Publish(event, block); }
  void RunMainThreadTasks();
  MainWindow* Window() const { return window_.get(); }
  SkinService& SkinFiles() { return skin_; }
  ConfigService& Configuration() { return config_; }

 private:
  void AnnouncePlugins();

  const std::filesystem::path dataFolder_;
  std::function<void(bool)> onQuit_;
  EventBus events_;
  MainThreadQueue mainThread_;
  PluginRegistry plugins_;
  ConfigService config_;
  ::Clock clock_;
  ::Properties properties_;
  SkinService skin_;
  LanguageService language_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QuitSignals> quitSignals_;
  std::unique_ptr<TestControl> control_;
  bool ticking_ = false;
};

// The framework of this process, or null outside MakeNomalApplication .. DestroyApplication.
ApplicationImpl* RunningApplication();
