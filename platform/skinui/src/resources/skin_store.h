// The process-wide source of skin files: the module whose resources hold the skin, the zip
// registered from one of them, and the language table loaded from that zip. Thread-safe:
// texts are also fetched from the install thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/lang_table.h"
#include "resources/zip_archive.h"
#include "win32/api.h"

namespace skinui {

class SkinStore {
 public:
  static SkinStore& Get();

  void SetModule(HINSTANCE module);
  HINSTANCE Module() const;

  // Registers the zip held in `bytes` (which stay valid for the process) as the skin source.
  bool UseZip(std::span<const uint8_t> bytes);
  // A file of the registered zip; nullopt without zip or file.
  std::optional<std::vector<uint8_t>> ReadFile(std::wstring_view name) const;

  bool LoadLangTable(std::wstring_view fileName);
  bool SelectLanguage(std::wstring_view language);
  std::optional<std::wstring> Resolve(std::wstring_view text) const;
  // Counts language changes, so a control can tell that its resolved text is stale.
  uint64_t LanguageGeneration() const;

 private:
  SkinStore() = default;
  mutable std::mutex lock_;
  HINSTANCE module_ = nullptr;
  ZipArchive zip_;
  LangTable lang_;
  uint64_t generation_ = 0;
};

}  // namespace skinui
