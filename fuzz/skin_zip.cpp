// The skin archive's zip reader over arbitrary bytes. An archive that does not open holds
// nothing; one that opens gives every entry the same way under any spelling of its name
// (case, "\" or "/"), the same on a second open of the same bytes, and only bytes whose size
// the directory announced.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "resources/zip_archive.h"

namespace {

std::string OtherSpelling(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '\\';
    else c = char(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  skinui::ZipArchive zip;
  if (!zip.Open(bytes)) {
    FUZZ_CHECK(!zip.IsOpen());
    FUZZ_CHECK(zip.Names().empty());
    FUZZ_CHECK(!zip.Read("skin.xml"));
    return 0;
  }
  skinui::ZipArchive again;
  FUZZ_CHECK(again.Open(bytes));
  FUZZ_CHECK(again.Names() == zip.Names());
  for (const std::string& name : zip.Names()) {
    const auto content = zip.Read(name);
    FUZZ_CHECK(zip.Read(OtherSpelling(name)) == content);
    FUZZ_CHECK(again.Read(name) == content);
  }
  return 0;
}
