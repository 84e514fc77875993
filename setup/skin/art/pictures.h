// The skin's pictures, each drawn at its size in the archive. Strips hold four equal
// slices side by side: normal, hot, pushed, disabled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/canvas.h"

namespace art {

struct Picture {
  std::string file;
  std::function<skinui::Canvas()> draw;
};

std::vector<Picture> AllPictures();

}  // namespace art
