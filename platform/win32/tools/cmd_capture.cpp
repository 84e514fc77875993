// winlayer capture TITLE FILE [SECONDS]: a PNG picture of what the top-level window titled
// TITLE shows. The request is posted to the window like input, so it is served after
// everything posted to it before; the window's toolkit draws the picture.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "command_registry.h"
#include "core/unicode.h"
#include "win32/api.h"
#include "windows/window_capture.h"

namespace {

constexpr double kDefaultSeconds = 30;

// A request number no other capture of this machine uses at the same time.
uint64_t RequestId() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return (static_cast<uint64_t>(getpid()) << 32) ^
         static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() & 0xFFFFFFFF);
}

int Run(const winlayer::tool::Arguments& arguments) {
  if (arguments.size() != 2 && arguments.size() != 3) {
    std::fprintf(stderr, "usage: winlayer capture TITLE FILE [SECONDS]\n");
    return 2;
  }
  double seconds = arguments.size() == 3 ? std::atof(arguments[2].c_str()) : kDefaultSeconds;
  HWND hwnd = FindWindowW(nullptr, winlayer::FromUtf8(arguments[0]).c_str());
  if (!hwnd) {
    std::fprintf(stderr, "winlayer capture: no window titled \"%s\"\n", arguments[0].c_str());
    return 1;
  }
  uint64_t id = RequestId();
  std::filesystem::path picture = winlayer::CaptureFile(id);
  if (!PostMessageW(hwnd, winlayer::CaptureMessage(), static_cast<WPARAM>(id), 0)) {
    std::fprintf(stderr, "winlayer capture: the window's process does not listen\n");
    return 1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::error_code error;
  std::filesystem::path refusal = winlayer::CaptureRefusal(picture);
  while (!std::filesystem::exists(picture, error)) {
    if (std::filesystem::remove(refusal, error) || std::chrono::steady_clock::now() > deadline || !IsWindow(hwnd)) {
      std::fprintf(stderr, "winlayer capture: the window drew no picture\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::filesystem::path target = arguments[1];
  std::filesystem::rename(picture, target, error);
  if (error) {
    std::filesystem::copy_file(picture, target, std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(picture);
  }
  if (error) {
    std::fprintf(stderr, "winlayer capture: cannot write %s\n", target.c_str());
    return 1;
  }
  return 0;
}

const winlayer::tool::Registration kCapture{
    "capture", "capture TITLE FILE [SECONDS]  a PNG of what a toolkit window shows now", &Run};

}  // namespace
