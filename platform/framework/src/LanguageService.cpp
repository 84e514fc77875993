/*
 * Merges "key=text" tables into one map and looks texts up by exact key. Spaces around keys and
 * texts are kept, so "a =b" defines the key "a " and not "a".
 */
#include "LanguageService.h"

#include <sstream>

void LanguageService::Load(const char* table) {
  if (!table) return;
  std::string text(table);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::istringstream lines(text);
  // Held for the whole table, so a Lookup sees it either not at all or in full.
  std::lock_guard guard(lock_);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    texts_[line.substr(0, eq)] = line.substr(eq + 1);
  }
}

const char* LanguageService::Lookup(const char* key) {
  if (!key) return nullptr;
  std::lock_guard guard(lock_);
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : it->second.c_str();
}

size_t LanguageService::Size() {
  std::lock_guard guard(lock_);
  return texts_.size();
}
