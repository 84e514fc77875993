/*
 * Guards the module, zip and language table of the process with one mutex that each public
 * operation takes for itself. The generation counter moves whenever the table or chosen section
 * may have changed.
 */
#include "resources/skin_store.h"

#include "resources/text.h"

namespace skinui {

SkinStore& SkinStore::Get() {
  static SkinStore store;
  return store;
}

void SkinStore::SetModule(HINSTANCE module) {
  std::lock_guard hold(lock_);
  module_ = module;
}

HINSTANCE SkinStore::Module() const {
  std::lock_guard hold(lock_);
  return module_;
}

bool SkinStore::UseZip(std::span<const uint8_t> bytes) {
  std::lock_guard hold(lock_);
  return zip_.Open(bytes);
}

std::optional<std::vector<uint8_t>> SkinStore::ReadFile(std::wstring_view name) const {
  std::lock_guard hold(lock_);
  return zip_.Read(ToUtf8(name));
}

bool SkinStore::LoadLangTable(std::wstring_view fileName) {
  // ReadFile takes the same non-recursive mutex, so it has to finish before the lock below.
  auto bytes = ReadFile(fileName);
  std::lock_guard hold(lock_);
  // Counted even when loading fails, because the old table is gone then too.
  ++generation_;
  if (!bytes) {
    lang_.Clear();
    return false;
  }
  return lang_.Load(*bytes);
}

bool SkinStore::SelectLanguage(std::wstring_view language) {
  std::lock_guard hold(lock_);
  if (!lang_.SelectSection(language)) return false;
  ++generation_;
  return true;
}

std::optional<std::wstring> SkinStore::Resolve(std::wstring_view text) const {
  std::lock_guard hold(lock_);
  return lang_.Resolve(text);
}

uint64_t SkinStore::LanguageGeneration() const {
  std::lock_guard hold(lock_);
  return generation_;
}

}  // namespace skinui
