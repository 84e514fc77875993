// A sectioned "key=value" text file held in memory. Section and key names compare without
// regard to ASCII case, as Windows INI files do; the order of sections and keys is kept.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IniFile {
 public:
  // Replaces the memory copy with the file; a missing file is empty. False when unreadable,
  // and the memory copy stays as it was.
  bool Load(const std::filesystem::path& file);
  // Writes beside the file and renames over it, so readers never see half a file.
  bool Save(const std::filesystem::path& file) const;

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  bool RemoveSection(const std::string& section);
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;

 private:
  using Entry = std::pair<std::string, std::string>;
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  // Adds what the stream holds; false when reading it failed.
  bool Parse(std::istream& in);
  Section* Find(const std::string& name);
  const Section* Find(const std::string& name) const;

  std::vector<Section> sections_;
};
