// The layer's registry hive reader over an arbitrary hive file. Every key it reads is found
// again by its own path the way the registry functions look keys up (so a walk over the
// tree, as `winlayer reg query KEY /s` makes, ends), no key has two children of the same
// name, and the hive written from what was read reads back to the same hive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "fuzz_check.h"
#include "registry/reg_text.h"
#include "registry/reg_tree.h"

namespace {

using winlayer::RegKey;

// The parts of a path the way the registry functions split a sub-key name.
std::vector<std::wstring> PathParts(const std::wstring& path) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Visits every key below `key`; `depth` keys lie above it. The hive's text bounds the depth.
void CheckKey(RegKey& root, RegKey& key, const std::wstring& path, size_t depth, size_t maxDepth) {
  FUZZ_CHECK(depth <= maxDepth);
  FUZZ_CHECK(winlayer::Walk(root, PathParts(path)) == &key);
  for (size_t i = 0; i < key.subkeys.size(); ++i) {
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(!winlayer::EqualNoCase(key.subkeys[i].name, key.subkeys[j].name));
    RegKey& child = key.subkeys[i];
    CheckKey(root, child, path.empty() ? child.name : path + L"\\" + child.name, depth + 1, maxDepth);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::wstring rootName = L"HKEY_CURRENT_USER";
  RegKey root = winlayer::ParseHive(text, rootName);
  CheckKey(root, root, L"", 0, size);

  const std::string written = winlayer::SerializeHive(root, rootName);
  RegKey again = winlayer::ParseHive(written, rootName);
  FUZZ_CHECK(winlayer::SerializeHive(again, rootName) == written);
  return 0;
}
