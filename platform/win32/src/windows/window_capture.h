// Pictures of a host window for people and tests outside its process: a registered message
// posted to the window asks its host to write a PNG into the machine's captures folder,
// named after the number the request carries.
#pragma once

#include <cstdint>
#include <filesystem>

#include "windows/window_object.h"

namespace winlayer {

// The registered message number of a capture request on this machine.
UINT CaptureMessage();
// Where the picture of request `id` appears: <root>/captures/<id>.png.
std::filesystem::path CaptureFile(uint64_t id);
// The empty file that appears instead when the window cannot draw (hidden, no pixels).
std::filesystem::path CaptureRefusal(const std::filesystem::path& captureFile);
// True when the message is a capture request for a host window; it is then served (the
// file appears, written whole, or not at all when the host cannot draw).
bool ServeCapture(Window& window, UINT message, WPARAM id);

}  // namespace winlayer
