/*
 * Keeps an INI file as a list of lines and answers every question by scanning them afresh, so
 * there is no index to keep in step with edits. Find turns a section name into a range of lines,
 * FindKey looks for a key inside that range, and the public lookups and edits build on these two.
 * A Range holds line positions, so it is stale once a line is inserted or erased; the edits here
 * change the list last.
 */
#include "profile/ini_document.h"

#include "core/unicode.h"

namespace winlayer {
namespace {

std::wstring Trim(const std::wstring& text) {
  size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  size_t last = text.find_last_not_of(L" \t");
  return text.substr(first, last - first + 1);
}

std::optional<std::wstring> HeaderName(const std::wstring& line) {
  std::wstring trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] != L'[') return std::nullopt;
  size_t close = trimmed.find(L']');
  // A missing "]" takes the rest of the line as the name, and text after the bracket is ignored:
  // "[ a ] x" and "[a" both give "a".
  return Trim(trimmed.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
}

bool IsComment(const std::wstring& line) {
  std::wstring trimmed = Trim(line);
  return !trimmed.empty() && trimmed[0] == L';';
}

// The key of a "key=value" line.
std::optional<std::wstring> KeyOf(const std::wstring& line) {
  // Headers are ruled out first, so "[a=b]" is a section and not a key.
  if (IsComment(line) || HeaderName(line)) return std::nullopt;
  size_t equals = line.find(L'=');
  if (equals == std::wstring::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

}  // namespace

// Splits at LF and drops one CR before it, so both line endings are read. A final line break adds
// no empty line: "a\r\nb\r\n" gives two lines.
IniDocument::IniDocument(const std::wstring& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines_.push_back(line);
    start = end + 1;
  }
}

std::wstring IniDocument::Text() const {
  std::wstring text;
  for (const auto& line : lines_) text += line + L"\r\n";
  return text;
}

// A section that appears twice in the file is listed twice, in file order.
std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  for (const auto& line : lines_)
    if (auto name = HeaderName(line)) names.push_back(*name);
  return names;
}

std::optional<IniDocument::Range> IniDocument::Find(const std::wstring& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = HeaderName(lines_[i]);
    if (!name || !EqualNoCase(*name, Trim(section))) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !HeaderName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

// The first matching key wins when a section repeats one.
std::optional<size_t> IniDocument::FindKey(const Range& range, const std::wstring& key) const {
  for (size_t i = range.header + 1; i < range.end; ++i)
    if (auto name = KeyOf(lines_[i]); name && EqualNoCase(*name, Trim(key))) return i;
  return std::nullopt;
}

std::optional<std::vector<std::wstring>> IniDocument::KeyNames(const std::wstring& section) const {
  auto range = Find(section);
  if (!range) return std::nullopt;
  std::vector<std::wstring> names;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (auto name = KeyOf(lines_[i])) names.push_back(*name);
  return names;
}

std::optional<std::wstring> IniDocument::Value(const std::wstring& section, const std::wstring& key) const {
  auto range = Find(section);
  if (!range) return std::nullopt;
  auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  // Cuts at the first "=", so "k=a=b" has the value "a=b". FindKey returns only lines that contain
  // one.
  return Trim(lines_[*line].substr(lines_[*line].find(L'=') + 1));
}

std::optional<std::vector<std::wstring>> IniDocument::SectionLines(const std::wstring& section) const {
  auto range = Find(section);
  if (!range) return std::nullopt;
  std::vector<std::wstring> lines;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (!IsComment(lines_[i]) && !Trim(lines_[i]).empty()) lines.push_back(Trim(lines_[i]));
  return lines;
}

void IniDocument::Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  auto range = Find(section);
  if (!range) {
    // An unknown section is added at the end of the file together with its first key.
    lines_.push_back(L"[" + section + L"]");
    lines_.push_back(key + L"=" + value);
    return;
  }
  if (auto line = FindKey(*range, key)) {
    // The key keeps the spelling it has in the file, even when the caller's differs in case;
    // blanks around it are dropped.
    lines_[*line] = *KeyOf(lines_[*line]) + L"=" + value;
    return;
  }
  size_t at = range->end;
  while (at > range->header + 1 && Trim(lines_[at - 1]).empty()) --at;  // before trailing blank lines
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + L"=" + value);
}

bool IniDocument::RemoveKey(const std::wstring& section, const std::wstring& key) {
  auto range = Find(section);
  if (!range) return false;
  auto line = FindKey(*range, key);
  if (!line) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  return true;
}

bool IniDocument::RemoveSection(const std::wstring& section) {
  auto range = Find(section);
  if (!range) return false;
  // Everything up to the next header goes, including comments and blank lines.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

}  // namespace winlayer
