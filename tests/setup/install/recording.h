// What RunInstall tells the wizard: a recording IInstallNotify, and a recording window of
// the test thread that collects the WM_INSTALL_PROGRESS values posted to it while RunInstall
// runs on a worker thread, as in the wizard.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "install/install_mgr.h"
#include "install/product.h"
#include "install/progress_window.h"
#include "win32/api.h"

class RecordingNotify : public IInstallNotify {
 public:
  void OnInstallBegin() override { Record("begin"); }
  void OnInstallEnd(bool success) override { Record(success ? "end:true" : "end:false"); }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }

 private:
  void Record(const char* call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

class RecordingWindow {
 public:
  RecordingWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"InstallTestWindow";
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, windowClass.lpszClassName, L"install test", 0, 0, 0, 100, 100, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
    SetInstallProgressWindow(m_window);
  }
  ~RecordingWindow() {
    SetInstallProgressWindow(nullptr);
    DestroyWindow(m_window);
  }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  bool IsValid() const { return m_window != nullptr; }

  // Runs RunInstall on a worker thread and returns the progress values in the order they
  // arrived; onProgress sees each value as it arrives, on this thread.
  std::vector<UINT> RunInstall(COXInstallMgr& mgr, const std::function<void(UINT)>& onProgress = {}) {
    const UINT done = WM_APP + 1;
    std::thread worker([&] {
      mgr.RunInstall();
      PostMessageW(m_window, done, 0, 0);
    });
    std::vector<UINT> values;
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != done) {
      if (msg.message != WM_INSTALL_PROGRESS) {
        DispatchMessageW(&msg);
        continue;
      }
      values.push_back(UINT(msg.wParam));
      if (onProgress) onProgress(UINT(msg.wParam));
    }
    worker.join();
    return values;
  }

 private:
  HWND m_window = nullptr;
};

// The step ids logged as "~~~InstallStep step id = N", in order.
inline std::vector<int> LoggedStepIds(const std::vector<std::string>& lines) {
  std::vector<int> ids;
  const std::string marker = "~~~InstallStep step id = ";
  for (const std::string& line : lines) {
    const size_t at = line.find(marker);
    if (at != std::string::npos) ids.push_back(std::stoi(line.substr(at + marker.size())));
  }
  return ids;
}
