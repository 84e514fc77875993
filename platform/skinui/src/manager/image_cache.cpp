/*
 * Decodes a picture on its first request and answers later ones from memory.
 */
#include "manager/image_cache.h"

#include "resources/skin_store.h"

namespace skinui {

const Image* ImageCache::Get(const std::wstring& file, Argb mask) {
  // The mask is part of the key because it changes the decoded pixels.
  auto key = std::make_pair(file, mask);
  auto found = images_.find(key);
  if (found == images_.end()) {
    auto bytes = SkinStore::Get().ReadFile(file);
    std::optional<Image> image;
    if (bytes) image = DecodeImage(*bytes, mask);
    // A failure is stored too, as an empty optional, so a missing file is not read again at each
    // paint. Map entries do not move, so pointers returned earlier survive later insertions.
    found = images_.emplace(key, std::move(image)).first;
  }
  return found->second ? &*found->second : nullptr;
}

}  // namespace skinui
