/*
 * Answers a registered message by having the window's host save its picture under the number in
 * the request. The requester learns the outcome from the file system alone: either the .png or the
 * .refused file appears.
 */
#include "windows/window_capture.h"

#include <fstream>
#include <string>
#include <system_error>

#include "core/machine.h"
#include "win32/messages.h"

namespace winlayer {
namespace {

constexpr UINT kFirstRegistered = 0xC000;

}  // namespace

UINT CaptureMessage() { return RegisterWindowMessageW(L"winlayer.CaptureWindow"); }

std::filesystem::path CaptureFile(uint64_t id) {
  return CurrentMachine().root / "captures" / (std::to_string(id) + ".png");
}

std::filesystem::path CaptureRefusal(const std::filesystem::path& captureFile) {
  std::filesystem::path refusal = captureFile;
  // Works on a copy, so 7.png gives 7.refused and the argument stays as it was.
  return refusal.replace_extension(".refused");
}

bool ServeCapture(Window& window, UINT message, WPARAM id) {
  // The range test comes first, so ordinary messages skip the registration call in CaptureMessage.
  if (message < kFirstRegistered || !window.Host() || message != CaptureMessage()) return false;
  std::filesystem::path file = CaptureFile(id);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Written under another name and renamed, so whoever waits for the file sees it whole.
  std::filesystem::path partial = file;
  partial += ".part";
  if (window.Host()->SaveImage(partial)) {
    std::filesystem::rename(partial, file, error);
  } else {
    std::filesystem::remove(partial, error);
    // Opening the stream is enough to create the empty file; the temporary closes it at once.
    std::ofstream{CaptureRefusal(file)};
  }
  return true;
}

}  // namespace winlayer
