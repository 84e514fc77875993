/*
 * Reads INI text into an ordered list of sections, answers and changes it in memory, and writes it
 * back whole. Load and Save are the only calls that touch the disk. Lookups go through Find and
 * scan from the front, which suits small files. There is no lock here, so a shared object needs
 * one from its owner.
 */
#include "IniFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
  // The four-iterator form returns false when the lengths differ. The unsigned parameters matter
  // because tolower is undefined for negative values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Trim(const std::string& s) {
  // "\r" is included so that files with Windows line ends read the same.
  auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool IniFile::Load(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) {
    sections_.clear();
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  // Some hosts let a directory be opened as a stream, so the file type is checked too.
  if (!fs::is_regular_file(status) || !in) return false;
  // Parsing into a second object leaves sections_ untouched if reading breaks off.
  IniFile loaded;
  if (!loaded.Parse(in)) return false;
  sections_ = std::move(loaded.sections_);
  return true;
}

bool IniFile::Parse(std::istream& in) {
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // A UTF-8 byte order mark would otherwise hide the "[" of the first section.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    line = Trim(line);
    // Comments and blank lines are not stored, so a later Save writes the file without them.
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string name = Trim(line.substr(1, line.size() - 2));
      if (!Find(name)) sections_.push_back({name, {}});
      continue;
    }
    auto eq = line.find('=');
    // Keys above the first section have no place to go and are skipped.
    if (eq == std::string::npos || sections_.empty()) continue;
    std::string key = Trim(line.substr(0, eq));
    if (!key.empty()) Set(sections_.back().name, key, Trim(line.substr(eq + 1)));
  }
  // Reaching the end also stops the loop; only a real read error sets bad.
  return !in.bad();
}

bool IniFile::Save(const fs::path& file) const {
  std::ostringstream text;
  for (const auto& section : sections_) {
    text << '[' << section.name << "]\n";
    for (const auto& [key, value] : section.entries) text << key << '=' << value << '\n';
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  // The process id keeps two processes from writing the same temporary file, and staying in the
  // same folder keeps the rename on one volume.
  temp += ".tmp" + std::to_string(QCoreApplication::applicationPid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Flushing here shows a failed write before the rename can replace the old file. The inner
    // scope then closes the stream, as Windows may refuse to rename an open file.
    if (!out.flush()) return false;
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (EqualNoCase(k, key)) return v;
  return std::nullopt;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    // Taken after push_back, which can move the sections and leave older pointers dangling.
    s = &sections_.back();
  }
  for (auto& [k, v] : s->entries) {
    if (EqualNoCase(k, key)) {
      // Only the value changes: the key keeps its first spelling and its place.
      v = value;
      return;
    }
  }
  s->entries.emplace_back(key, value);
}

bool IniFile::RemoveSection(const std::string& section) {
  auto it = std::find_if(sections_.begin(), sections_.end(),
                         [&](const Section& s) { return EqualNoCase(s.name, section); });
  if (it == sections_.end()) return false;
  sections_.erase(it);
  return true;
}

std::vector<std::pair<std::string, std::string>> IniFile::Entries(const std::string& section) const {
  const Section* s = Find(section);
  return s ? s->entries : std::vector<Entry>{};
}

IniFile::Section* IniFile::Find(const std::string& name) {
  for (auto& s : sections_)
    if (EqualNoCase(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::Find(const std::string& name) const {
  // The cast is sound because the other overload changes nothing.
  return const_cast<IniFile*>(this)->Find(name);
}
