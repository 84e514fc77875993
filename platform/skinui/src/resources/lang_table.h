// The language table: an XML document whose root is "language" and whose children are one
// section per language ("zh_cn", "en_us"), each a list of <item id="KEY">text</item>.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace skinui {

class LangTable {
 public:
  // Replaces the table. False, leaving no table, when the bytes are not XML or the root is
  // not named "language" (any case). The section choice is dropped with the old table.
  bool Load(std::span<const uint8_t> xml);
  void Clear();
  // Picks the section named `language`; refused (false, previous choice kept) when absent.
  bool SelectSection(std::wstring_view language);
  // Resolves "#KEY": the first item of the section whose id equals KEY ignoring case.
  // nullopt for a text without "#", or without table, section or matching item.
  std::optional<std::wstring> Resolve(std::wstring_view text) const;

 private:
  pugi::xml_document doc_;
  bool loaded_ = false;
  pugi::xml_node section_;
};

}  // namespace skinui
