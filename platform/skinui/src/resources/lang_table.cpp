/*
 * Looks up "#KEY" texts in a parsed XML document. Load comes first, then SelectSection, since a
 * new table has no section chosen and Resolve finds nothing without one.
 */
#include "resources/lang_table.h"

#include "resources/text.h"

namespace skinui {

void LangTable::Clear() {
  // The section is a handle into the document, so it is dropped together with it.
  section_ = {};
  loaded_ = false;
  doc_.reset();
}

bool LangTable::Load(std::span<const uint8_t> xml) {
  Clear();
  if (!doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  loaded_ = SameTextNoCase(FromUtf8(doc_.document_element().name()), L"language");
  if (!loaded_) Clear();
  return loaded_;
}

bool LangTable::SelectSection(std::wstring_view language) {
  if (!loaded_) return false;
  for (pugi::xml_node child : doc_.document_element().children()) {
    if (child.type() == pugi::node_element && SameTextNoCase(FromUtf8(child.name()), language)) {
      section_ = child;
      return true;
    }
  }
  return false;
}

std::optional<std::wstring> LangTable::Resolve(std::wstring_view text) const {
  if (!section_ || text.empty() || text.front() != L'#') return std::nullopt;
  std::wstring_view key = text.substr(1);
  for (pugi::xml_node item : section_.children("item")) {
    // A matching item without text resolves to an empty string, not to nullopt.
    if (SameTextNoCase(FromUtf8(item.attribute("id").value()), key)) return FromUtf8(item.child_value());
  }
  return std::nullopt;
}

}  // namespace skinui
