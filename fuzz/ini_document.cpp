// The layer's INI reader over an arbitrary file (UTF-16LE with its byte-order mark, or the
// ANSI code page). What it reads is what it reads again after writing the document back
// (through the profile functions' own edit path and from the document's text), and a value
// set through the document is found afterwards while every other value stays.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "profile/ini_document.h"
#include "profile/ini_file.h"

namespace {

using winlayer::IniDocument;

// Everything a reader of the file can ask for.
struct Content {
  std::vector<std::wstring> sections;
  std::vector<std::optional<std::vector<std::wstring>>> keys, lines;
  std::vector<std::vector<std::optional<std::wstring>>> values;
  bool operator==(const Content&) const = default;
};

Content Read(const IniDocument& document) {
  Content content;
  content.sections = document.SectionNames();
  for (const auto& section : content.sections) {
    content.keys.push_back(document.KeyNames(section));
    content.lines.push_back(document.SectionLines(section));
    content.values.emplace_back();
    if (content.keys.back())
      for (const auto& key : *content.keys.back()) content.values.back().push_back(document.Value(section, key));
  }
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return UseTemporaryMachine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring path = L"C:\\fuzz.ini";
  std::ofstream(FuzzMachine().drive_c() / "fuzz.ini", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));

  const std::optional<IniDocument> first = winlayer::ReadProfile(path);
  FUZZ_CHECK(first.has_value());
  const Content content = Read(*first);

  // Written back unchanged in the file's encoding, then read again.
  FUZZ_CHECK(winlayer::EditProfile(path, false, [](IniDocument&) { return true; }));
  const std::optional<IniDocument> second = winlayer::ReadProfile(path);
  FUZZ_CHECK(second.has_value());
  FUZZ_CHECK(Read(*second) == content);
  FUZZ_CHECK(Read(IniDocument(first->Text())) == content);

  // A new value in the first section (or a new section).
  IniDocument edited = *first;
  const std::wstring section = content.sections.empty() ? L"Fuzz" : content.sections.front();
  edited.Set(section, L"FuzzKey", L"fuzz value");
  FUZZ_CHECK(edited.Value(section, L"FuzzKey") == L"fuzz value");
  FUZZ_CHECK(edited.Value(section, L"fuzzkey") == L"fuzz value");
  for (size_t s = 0; s < content.sections.size(); ++s) {
    if (!content.keys[s]) continue;
    for (size_t k = 0; k < content.keys[s]->size(); ++k) {
      const std::wstring& key = (*content.keys[s])[k];
      if (winlayer::EqualNoCase(key, L"FuzzKey") && winlayer::EqualNoCase(content.sections[s], section)) continue;
      FUZZ_CHECK(edited.Value(content.sections[s], key) == content.values[s][k]);
    }
  }
  return 0;
}
