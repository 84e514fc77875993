/*
 * Builds a setup wizard's control tree from a zipped skin, without a window, and puts it into one
 * chosen state so that it can be drawn or measured. UseSkin comes first, because it loads the skin
 * and language table into CPaintManagerUI's static state, which the later text lookups read.
 * Constructing a WizardPage then creates the tree, sizes it by a hand-made message, fills in the
 * texts and switches controls to suit the Page. Places afterwards reports where the visible
 * controls lie.
 */
#include "wizard_pages.h"

namespace skinshot {
namespace {

constexpr int kSkinZipId = 133;
// Added to the usual 360 for the page with the folder panel open, so "pathpanel" is 360 + 58 = 418
// high.
constexpr int kPathPanelGrowth = 58;

const wchar_t kSampleAgreement[] =
    L"Corvexa end-user agreement (sample text shown by skinshot).\n"
    L"1. The software is licensed, not sold. You may install it on computers you use.\n"
    L"2. Keep the copyright notices. Do not reverse engineer the software.\n"
    L"3. Updates are installed automatically when they are published.\n"
    L"4. The software is provided as is, without warranty of any kind.\n"
    L"5. This agreement is governed by the laws of the place of the licensor.\n"
    L"6. By installing the software you accept these terms.\n"
    L"7. If you do not accept them, close the setup program now.\n";

// Replaces only the first "%s" and inserts the value literally, so percent signs inside it mean
// nothing. A text without "%s" comes back unchanged.
std::wstring Formatted(const wchar_t* key, const std::wstring& value) {
  std::wstring text;
  if (!CPaintManagerUI::GetLangText(key, text)) return text;
  size_t at = text.find(L"%s");
  if (at != std::wstring::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

const wchar_t* SampleAgreement() { return kSampleAgreement; }

// The names must match the strings compared in Show; one with no branch there, such as "start",
// leaves the tree as FillTexts left it. The "progress" entry gives no percent and so takes the
// default, 42.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {"start", 360},    {"ready", 360}, {"pathpanel", 360 + kPathPanelGrowth}, {"running", 360}, {"newer", 360},
      {"agreement", 360}, {"progress", 360},                    {"success", 360}, {"failure", 360}, {"oldsystem", 360},
      {"closelit", 360},
  };
  return pages;
}

Page ProgressPage(int percent) { return Page{"progress", 360, percent}; }

const char* LanguageCode(Language language) { return language == Language::Chinese ? "zh_cn" : "en_us"; }

// The && chain stops at the first failure, so no language is chosen unless both zip and table
// loaded. Pass the same language to WizardPage: it picks the skin XML and product name itself,
// while the looked-up strings follow the choice made here.
bool UseSkin(Language language) {
  CPaintManagerUI::SetInstance(nullptr);
  return CPaintManagerUI::LoadResourceZip(kSkinZipId, L"SkinZip") && CPaintManagerUI::SetLangXmlInZip(L"lang.xml") &&
         CPaintManagerUI::SetDefLang(language == Language::Chinese ? L"zh_cn" : L"en_us");
}

// Check Built() after construction, since a failed attach returns early with no size, texts or
// page applied.
WizardPage::WizardPage(Language language, const Page& page) {
  manager_.Init(nullptr);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(language == Language::Chinese ? L"Skin.xml" : L"Skin-en.xml", nullptr, &manager_);
  // Copied before the attach check so that Problems() can still explain a tree that failed to
  // build.
  problems_ = builder.Problems();
  if (!manager_.AttachDialog(root)) return;
  LRESULT ignored = 0;
  // No window exists to send WM_SIZE, so it is passed in by hand, width in the low word and height
  // in the high word: 480 by 418 for "pathpanel".
  manager_.MessageHandler(WM_SIZE, 0, MAKELPARAM(480, page.height), ignored);
  // Must run before Show: it disables the start button, which the "ready" page enables again.
  FillTexts(language);
  Show(page);
}

// A name the skin lacks is skipped silently, so a misspelt one shows up only as a wrong page.
void WizardPage::SetVisible(const wchar_t* name, bool visible) {
  if (CControlUI* control = manager_.FindControl(name)) control->SetVisible(visible);
}

// The texts the wizard sets when it starts, and its default install folder.
void WizardPage::FillTexts(Language language) {
  std::wstring product = language == Language::Chinese ? L"科维萨" : L"Corvexa";
  // Pairs of control name and language key. The names are lookup keys, so their spelling has to
  // stay equal to the skin's.
  const std::pair<const wchar_t*, const wchar_t*> formatted[] = {
      {L"LabelProgramName", L"#TEXT_TIP_TITLE"},
      {L"LableVOKRun1", L"#TEXT_TIP_ALREADY_RUN_F"},
      {L"LableVOKHigher1", L"#TEXT_TIP_ALREADY_SETUP"},
  };
  for (const auto& [name, key] : formatted)
    if (CControlUI* label = manager_.FindControl(name)) label->SetText(Formatted(key, product).c_str());
  if (CControlUI* edit = manager_.FindControl(L"EditUIPath")) edit->SetText(L"C:\\Program Files (x86)\\Corvexa\\");
  if (CControlUI* start = manager_.FindControl(L"BtnStartInstall")) start->SetEnabled(false);
}

// Applies only the differences from the freshly built tree and never undoes another page's
// changes, so each page needs its own WizardPage.
void WizardPage::Show(const Page& shown) {
  // As a std::string, the name is compared by its characters; comparing the raw pointers would
  // compare addresses.
  const std::string page = shown.name;
  if (page == "ready") {
    if (auto* option = dynamic_cast<COptionUI*>(manager_.FindControl(L"OptReadProtocol"))) option->Selected(true, false);
    if (CControlUI* start = manager_.FindControl(L"BtnStartInstall")) start->SetEnabled(true);
  } else if (page == "pathpanel") {
    if (auto* option = dynamic_cast<COptionUI*>(manager_.FindControl(L"OptCustomInstall"))) option->Selected(true, false);
    SetVisible(L"HorizontalLayoutUIChoosePath", true);
    if (CControlUI* background = manager_.FindControl(L"HLayWindowBG")) background->SetBkImage(L"bg_install_big.png");
  } else if (page == "running" || page == "newer") {
    SetVisible(L"HorizontalLayoutUIBottom", false);
    SetVisible(L"BtnStartInstall", false);
    SetVisible(page == "running" ? L"HorizontalLayoutVOKRunning" : L"HorizontalLayoutVOKHigherVersion", true);
    SetVisible(L"HLVOKInfoButtons", true);
  } else if (page == "agreement") {
    for (const wchar_t* name : {L"HLayInstallInitUI", L"HorizontalLayoutUIChoosePath", L"HorizontalLayoutUIBottom",
                                L"BtnUIClose"})
      SetVisible(name, false);
    SetVisible(L"HorizontalLayoutProtocol", true);
    if (auto* agreement = dynamic_cast<CRichEditUI*>(manager_.FindControl(L"EditProtocol"))) {
      agreement->SetText(kSampleAgreement);
      agreement->SetReadOnly(true);
      agreement->SetEnabled(false);
      agreement->SetVisible(true);
    }
  } else if (page == "progress") {
    SetVisible(L"BtnStartInstall", false);
    SetVisible(L"HorizontalLayoutUIBottom", false);
    SetVisible(L"HorizontalLayoutUIProgress", true);
    if (auto* progress = dynamic_cast<CProgressUI*>(manager_.FindControl(L"ProgressUIInstall")))
      progress->SetValue(shown.percent);
    // The bar and the label are set separately from the same number; 42 gives "42%".
    if (CControlUI* percent = manager_.FindControl(L"LabelProgress"))
      percent->SetText((std::to_wstring(shown.percent) + L"%").c_str());
    if (CControlUI* close = manager_.FindControl(L"BtnUIClose")) close->SetEnabled(false);
  } else if (page == "closelit") {
    // The start page with the pointer resting on the close button, which lights up.
    if (CControlUI* close = manager_.FindControl(L"BtnUIClose")) {
      // The hover state comes from a mouse move to the middle of the button: edges at 440 and 470
      // would give x = 455.
      const RECT at = close->GetPos();
      LRESULT ignored = 0;
      manager_.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2), ignored);
    }
  } else if (page == "success" || page == "failure" || page == "oldsystem") {
    SetVisible(L"HorizontalLayoutUIBottom", false);
    SetVisible(L"HLayInstallInitUI", false);
    // "failure" and "oldsystem" share one panel and differ in the reason text and in the retry
    // button, which "oldsystem" hides.
    SetVisible(page == "success" ? L"HLayInstallSucc" : L"HLayInstallFailed", true);
    std::wstring reason;
    CPaintManagerUI::GetLangText(page == "oldsystem" ? L"#TEXT_TIP_VERSION_TOOLOW" : L"#TEXT_TIP_INSTALL_FAILED", reason);
    if (CControlUI* info = manager_.FindControl(L"FailedInfo")) info->SetText(reason.c_str());
    if (page == "oldsystem") SetVisible(L"BtnFailedRetry", false);
  }
}

namespace {

// Candidates for all pages together; Places filters them by visibility and returns them in this
// order.
const std::vector<const wchar_t*>& ShownControls() {
  static const std::vector<const wchar_t*> names = {
      L"BtnUIClose",         L"LabelProgramName",   L"BtnStartInstall",         L"OptReadProtocol",
      L"BtnProtocol",        L"OptCustomInstall",   L"EditUIPath",              L"BtnUISelectPath",
      L"BtnVOKInfoContinue", L"BtnVOKInfoCancel",   L"LableVOKRun1",            L"LableVOKHigher1",
      L"LabelProgress",      L"ProgressUIInstall",  L"SuccessText",             L"FailedText",
      L"FailedInfo",         L"BtnFailedRetry",     L"BtnReadProtocolContinue", L"EditProtocol",
  };
  return names;
}

}  // namespace

std::vector<ControlPlace> WizardPage::Places() {
  // Called for its layout effect alone, so the result is dropped. It has to precede the GetPos
  // calls below, which read the laid-out positions.
  Manager().FindControl(POINT{0, 0});  // lays the tree out
  std::vector<ControlPlace> places;
  for (const wchar_t* name : ShownControls()) {
    CControlUI* control = manager_.FindControl(name);
    if (!control) continue;
    bool shown = true;
    // A control's own flag can be set while a panel around it is hidden, so the walk goes up to
    // the root and stops at the first hidden ancestor.
    for (CControlUI* c = control; c && shown; c = c->GetParent()) shown = c->IsVisible();
    if (shown) places.push_back(ControlPlace{name, control->GetPos()});
  }
  return places;
}

}  // namespace skinshot
