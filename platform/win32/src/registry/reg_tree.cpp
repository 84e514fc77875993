/*
 * Finds and edits keys and values in the in-memory tree. Both are held by value in vectors, so a
 * pointer or reference returned here can dangle once its list, or a list above it, gains or loses
 * an entry. Additions look for an existing name first, which keeps names unique without regard to
 * case.
 */
#include "registry/reg_tree.h"

#include <algorithm>

#include "core/unicode.h"

namespace winlayer {
namespace {

std::wstring Upper(std::wstring_view text) {
  std::wstring upper(text);
  for (auto& c : upper) c = UpperChar(c);
  return upper;
}

}  // namespace

RegKey* RegKey::Child(std::wstring_view childName) {
  for (auto& key : subkeys)
    if (EqualNoCase(key.name, childName)) return &key;
  return nullptr;
}

RegKey& RegKey::ChildOrNew(std::wstring_view childName, bool* created) {
  if (created) *created = false;
  if (RegKey* existing = Child(childName)) return *existing;
  if (created) *created = true;
  std::wstring upper = Upper(childName);
  // Inserting before the first greater name keeps the list sorted: "b" added to A, C goes between
  // them.
  auto at = std::find_if(subkeys.begin(), subkeys.end(), [&](const RegKey& key) { return Upper(key.name) > upper; });
  RegKey key;
  key.name = std::wstring(childName);
  return *subkeys.insert(at, std::move(key));
}

bool RegKey::RemoveChild(std::wstring_view childName) {
  auto it = std::find_if(subkeys.begin(), subkeys.end(), [&](const RegKey& key) { return EqualNoCase(key.name, childName); });
  if (it == subkeys.end()) return false;
  subkeys.erase(it);
  return true;
}

RegValue* RegKey::Value(std::wstring_view valueName) {
  for (auto& value : values)
    if (EqualNoCase(value.name, valueName)) return &value;
  return nullptr;
}

void RegKey::SetValue(std::wstring_view valueName, DWORD type, std::string data) {
  // Replacing keeps the value's position and its original spelling; only type and data change.
  if (RegValue* existing = Value(valueName)) {
    existing->type = type;
    existing->data = std::move(data);
    return;
  }
  values.push_back(RegValue{std::wstring(valueName), type, std::move(data)});
}

bool RegKey::RemoveValue(std::wstring_view valueName) {
  auto it = std::find_if(values.begin(), values.end(), [&](const RegValue& value) { return EqualNoCase(value.name, valueName); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

// An empty path gives the root itself; the first missing part ends the walk.
RegKey* Walk(RegKey& root, const std::vector<std::wstring>& path) {
  RegKey* key = &root;
  for (const auto& part : path)
    if (!(key = key->Child(part))) return nullptr;
  return key;
}

}  // namespace winlayer
