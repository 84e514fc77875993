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
  // start, ready (agreement ticked), pathpanel, running, newer, agreement, progress, success,
  // failure, oldsystem (the failure page of a system older than Windows 7)
  const char* name;
  int height;        // client height of the window on that page
  int percent = 42;  // the progress page's value, shown by the bar and as "%d%%"
};

const std::vector<Page>& Pages();
// The progress page at another value.
Page ProgressPage(int percent);
const char* LanguageCode(Language language);  // "zh_cn", "en_us"
// The agreement text the agreement page shows.
const wchar_t* SampleAgreement();

// Registers the skin zip of this program's resources (id 133, type SKINZIP) and chooses
// the language; false when the zip or the language table is missing.
bool UseSkin(Language language);

// Where a control a person clicks or reads lies on a page, in client coordinates.
struct ControlPlace {
  std::wstring name;
  RECT rect;
};

// A window's paint manager holding the wizard's tree with `page` shown.
class WizardPage {
 public:
  WizardPage(Language language, const Page& page);
  CPaintManagerUI& Manager() { return manager_; }
  bool Built() const { return manager_.GetRoot() != nullptr; }
  // What the skin reader left out (unknown elements or attributes).
  const std::vector<std::wstring>& Problems() const { return problems_; }
  // The visible controls among those people use (buttons, options, the edit, the labels
  // that tell the page), laid out as shown.
  std::vector<ControlPlace> Places();

 private:
  void FillTexts(Language language);
  void Show(const Page& page);
  void SetVisible(const wchar_t* name, bool visible);

  CPaintManagerUI manager_;
  std::vector<std::wstring> problems_;
};

}  // namespace skinshot
