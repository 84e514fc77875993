// The layer's INI parser over an arbitrary file: UTF-16LE after its byte-order mark, as the
// profile functions read it, other files as UTF-8 text. What it reads is what it reads again
// from the document's text written back as the profile functions write UTF-16 files, and a
// value set through the document is found afterwards while every other value stays.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "fuzz_check.h"
#include "profile/ini_document.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool utf16 = bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0;
  const IniDocument first(utf16 ? winlayer::FromUtf16Bytes(bytes.substr(2)) : winlayer::FromUtf8(bytes));
  const Content content = Read(first);
  FUZZ_CHECK(Read(IniDocument(winlayer::FromUtf16Bytes(winlayer::ToUtf16Bytes(first.Text())))) == content);

  // A new value in the first section (or a new section).
  IniDocument edited = first;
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
