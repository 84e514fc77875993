// The lines of an INI file and the lookups and edits Windows' profile functions make on
// them: "[section]" headers, "key=value" lines (blanks around names and values ignored,
// names compared without regard to case), comment lines starting with ";". Edits change
// only the lines they concern.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace winlayer {

class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(const std::wstring& text);

  std::wstring Text() const;  // lines joined with CR LF, ending with CR LF
  std::vector<std::wstring> SectionNames() const;
  std::optional<std::vector<std::wstring>> KeyNames(const std::wstring& section) const;
  // The value as written (blanks around it removed), or nullopt.
  std::optional<std::wstring> Value(const std::wstring& section, const std::wstring& key) const;
  // The section's "key=value" lines as written (comments left out), or nullopt.
  std::optional<std::vector<std::wstring>> SectionLines(const std::wstring& section) const;

  void Set(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  bool RemoveKey(const std::wstring& section, const std::wstring& key);
  bool RemoveSection(const std::wstring& section);

 private:
  struct Range {
    size_t header, end;  // the header line and the line after the section
  };
  std::optional<Range> Find(const std::wstring& section) const;
  std::optional<size_t> FindKey(const Range& range, const std::wstring& key) const;

  std::vector<std::wstring> lines_;
};

}  // namespace winlayer
