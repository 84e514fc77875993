// Stand-in for the client's update program: owns the window titled
// "Corvexa_Update_MainWindow", starts a setup program with "/Silentinstall" and waits for
// its result message.
//   updater [--timeout SECONDS] SETUP_PROGRAM
// Prints "success" (exit 0), "failure" (exit 1) or "no answer" (exit 2: the setup program
// ended, or the time-out passed, without a result message). Default time-out: 600 s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup_process.h"
#include "win32/api.h"

namespace {
const wchar_t kWindowTitle[] = L"Corvexa_Update_MainWindow";
const wchar_t kResultMessage[] = L"Corvexa{B94E0F31-62A7-4C8D-A5E2-19D7F3C06B84}";

enum class Answer { kSuccess, kFailure, kNone };

struct Options {
  std::string setupProgram;
  int timeoutSeconds = 600;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      options.timeoutSeconds = std::atoi(argv[++i]);
    } else if (options.setupProgram.empty()) {
      options.setupProgram = argv[i];
    } else {
      return false;
    }
  }
  return !options.setupProgram.empty() && options.timeoutSeconds > 0;
}

HWND CreateUpdateWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CorvexaUpdateWindow";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, kWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                         nullptr, windowClass.hInstance, nullptr);
}

// Handles what is queued; true once the result message arrived.
bool TakeAnswer(UINT resultMessage, Answer& answer) {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == resultMessage) {
      answer = msg.wParam == 1 ? Answer::kSuccess : Answer::kFailure;
      return true;
    }
    DispatchMessageW(&msg);
  }
  return false;
}

Answer WaitForAnswer(UINT resultMessage, SetupProcess& setup, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool setupRunning = true;
  Answer answer = Answer::kNone;
  while (std::chrono::steady_clock::now() < deadline) {
    if (TakeAnswer(resultMessage, answer)) return answer;
    // A setup program that has ended posts nothing more: one last look at the queue.
    if (!setupRunning) return Answer::kNone;
    setupRunning = setup.Running();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
  }
  return Answer::kNone;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: updater [--timeout SECONDS] SETUP_PROGRAM\n");
    return 2;
  }
  const UINT resultMessage = RegisterWindowMessageW(kResultMessage);
  if (CreateUpdateWindow() == nullptr) {
    std::fprintf(stderr, "updater: cannot create the update window\n");
    return 2;
  }
  const std::unique_ptr<SetupProcess> setup = SetupProcess::Start(options.setupProgram);
  if (!setup) {
    std::fprintf(stderr, "updater: cannot start %s\n", options.setupProgram.c_str());
    return 2;
  }

  switch (WaitForAnswer(resultMessage, *setup, options.timeoutSeconds)) {
    case Answer::kSuccess:
      std::puts("success");
      return 0;
    case Answer::kFailure:
      std::puts("failure");
      return 1;
    case Answer::kNone:
      break;
  }
  std::puts("no answer");
  return 2;
}
