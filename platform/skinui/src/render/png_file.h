// Writing a canvas as a PNG file (straight RGBA), for snapshots and the skin's pictures.
#pragma once

#include <filesystem>

#include "render/canvas.h"

namespace skinui {

bool WritePng(const Canvas& canvas, const std::filesystem::path& file);

}  // namespace skinui
