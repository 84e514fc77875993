/*
 * Keeps the text as set and caches its resolved form together with the language generation it was
 * resolved for, so a lookup runs only after a new text or a language change.
 */
#include "controls/lang_text.h"

#include "resources/skin_store.h"

namespace skinui {

void LangText::Set(std::wstring text) {
  raw_ = std::move(text);
  literal_ = false;
  generation_ = UINT64_MAX;
}

void LangText::SetLiteral(std::wstring text) {
  raw_ = std::move(text);
  literal_ = true;
  generation_ = UINT64_MAX;
}

const std::wstring& LangText::Shown() const {
  if (literal_) return raw_;
  uint64_t now = SkinStore::Get().LanguageGeneration();
  if (generation_ != now) {
    generation_ = now;
    shown_ = SkinStore::Get().Resolve(raw_).value_or(raw_);
  }
  return shown_;
}

}  // namespace skinui
