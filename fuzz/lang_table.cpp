// The language table over arbitrary bytes. A table that does not load resolves nothing and
// selects no section; one that loads selects each of its sections by name in any case, and
// there resolves "#id" of every item (in any case of the id), never a text without "#".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "fuzz_check.h"
#include "resources/lang_table.h"
#include "resources/text.h"

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = wchar_t(std::towupper(wint_t(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skinui::LangTable table;
  if (!table.Load(std::span<const uint8_t>(data, size))) {
    FUZZ_CHECK(!table.SelectSection(L"en_us"));
    FUZZ_CHECK(!table.Resolve(L"#title"));
    return 0;
  }
  pugi::xml_document doc;
  FUZZ_CHECK(doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8));
  std::vector<std::wstring> seen;
  for (pugi::xml_node section : doc.document_element().children()) {
    if (section.type() != pugi::node_element) continue;
    const std::wstring name = Upper(skinui::FromUtf8(section.name()));
    FUZZ_CHECK(table.SelectSection(name));
    // A section of the same name earlier in the table is the one selected.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    for (pugi::xml_node item : section.children("item")) {
      const std::wstring id = skinui::FromUtf8(item.attribute("id").value());
      const auto text = table.Resolve(L"#" + id);
      FUZZ_CHECK(text.has_value());
      FUZZ_CHECK(table.Resolve(L"#" + Upper(id)) == text);
      if (id.empty() || id[0] != L'#') FUZZ_CHECK(!table.Resolve(id));
    }
  }
  table.Clear();
  FUZZ_CHECK(!table.Resolve(L"#title"));
  return 0;
}
