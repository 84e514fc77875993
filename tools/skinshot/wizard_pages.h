// The wizard's pages drawn from its skin without a window: the control tree built as the
// wizard builds it, its formatted texts filled in, and one page made visible.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skinui/skinui.h"

namespace skinshot {

enum class Language { Chinese, English };

struct Page {
  const char* name;  // start, pathpanel, running, newer, agreement, progress, success, failure
  int height;        // client height of the window on that page
};

const std::vector<Page>& Pages();
const char* LanguageCode(Language language);  // "zh_cn", "en_us"

// Registers the skin zip of this program's resources (id 133, type SKINZIP) and chooses
// the language; false when the zip or the language table is missing.
bool UseSkin(Language language);

// A window's paint manager holding the wizard's tree with `page` shown.
class WizardPage {
 public:
  WizardPage(Language language, const Page& page);
  CPaintManagerUI& Manager() { return manager_; }
  bool Built() const { return manager_.GetRoot() != nullptr; }
  // What the skin reader left out (unknown elements or attributes).
  const std::vector<std::wstring>& Problems() const { return problems_; }

 private:
  void FillTexts(Language language);
  void Show(const std::string& page);
  void SetVisible(const wchar_t* name, bool visible);

  CPaintManagerUI manager_;
  std::vector<std::wstring> problems_;
};

}  // namespace skinshot
