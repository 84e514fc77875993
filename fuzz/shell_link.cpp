// The layer's .lnk reader over arbitrary bytes. A link it reads, written again by the
// layer's writer, reads back with the same arguments, working folder, description, icon,
// hot key and show command; and what that second read gives is a fixed point: writing and
// reading it once more changes nothing (the target included).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "shelllink/link_data.h"
#include "shelllink/link_format.h"

namespace {

using winlayer::LinkData;

// The fields a link keeps as they were given.
bool SameStoredFields(const LinkData& a, const LinkData& b) {
  return a.arguments == b.arguments && a.workingDirectory == b.workingDirectory && a.description == b.description &&
         a.iconLocation == b.iconLocation && a.iconIndex == b.iconIndex && a.hotkey == b.hotkey &&
         a.showCommand == b.showCommand;
}

LinkData WrittenAndRead(const LinkData& link) {
  const winlayer::Bytes file = winlayer::EncodeLink(link, L"C:\\Links\\fuzz.lnk");
  const std::optional<LinkData> read = winlayer::DecodeLink(file);
  FUZZ_CHECK(read.has_value());
  return *read;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return UseTemporaryMachine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<LinkData> link = winlayer::DecodeLink(winlayer::Bytes(data, data + size));
  if (!link) return 0;
  const LinkData second = WrittenAndRead(*link);
  FUZZ_CHECK(SameStoredFields(second, *link));
  const LinkData third = WrittenAndRead(second);
  FUZZ_CHECK(SameStoredFields(third, second));
  FUZZ_CHECK(third.target == second.target);
  FUZZ_CHECK(third.idList == second.idList);
  FUZZ_CHECK(third.relativePath == second.relativePath);
  return 0;
}
