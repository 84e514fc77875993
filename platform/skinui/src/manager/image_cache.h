// Pictures of the skin decoded once per window, by file name and mask colour.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "render/image.h"

namespace skinui {

class ImageCache {
 public:
  // Null when the skin has no such file or it is not a picture.
  const Image* Get(const std::wstring& file, Argb mask = 0);

 private:
  std::map<std::pair<std::wstring, Argb>, std::optional<Image>> images_;
};

}  // namespace skinui
