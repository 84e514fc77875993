// Where the wizard's skins put every named control, page by page, in Chinese and English;
// the controls present in both skins and which start hidden.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "wizard_pages.h"

namespace {

using skinshot::Language;

// Compares the laid-out wizard with tables of expected positions, classes and start states, once
// for each language. The first test builds a WizardPage for each page and looks up the controls
// that kPlacements lists for it. The second loads the skin file straight into a paint manager, so
// it sees the state the skin gives before a page is set up. Both select the skin with UseSkin
// before they build anything.
struct Box {
  int x, y, w, h;
  bool operator==(const Box&) const = default;
};

// One expected position, used for both languages unless en has a width. Boxes are layout results
// and are not clipped to the window: LableVOKRun1 in Chinese runs from x 150 to 580 in a window
// 480 wide.
struct Placement {
  const char* page;
  const wchar_t* name;
  Box zh;
  Box en;  // w == 0: as in Chinese
};

// Client coordinates of each control on a page where it shows.
const Placement kPlacements[] = {
    {"start", L"VerticalLayoutUIRoot", {0, 0, 480, 360}, {}},
    {"start", L"HLayWindowBG", {0, 0, 480, 360}, {}},
    {"start", L"HorizontalLayoutUICaption", {0, 0, 480, 40}, {}},
    {"start", L"LabelProgramName", {10, 10, 300, 20}, {}},
    {"start", L"BtnUIClose", {450, 5, 24, 24}, {}},
    {"start", L"HLayInstallInitUI", {0, 40, 480, 245}, {}},
    {"start", L"logomidpic", {152, 40, 210, 124}, {}},
    {"start", L"BtnStartInstall", {90, 234, 300, 50}, {}},  // 90,194 of its page
    {"start", L"HorizontalLayoutUIBottom", {0, 305, 480, 44}, {}},
    {"start", L"OptReadProtocol", {12, 305, 140, 30}, {12, 305, 85, 30}},
    {"start", L"BtnProtocol", {130, 305, 97, 30}, {83, 305, 120, 30}},
    {"start", L"OptCustomInstall", {368, 305, 110, 30}, {310, 305, 168, 30}},
    {"pathpanel", L"HLayWindowBG", {0, 0, 480, 418}, {}},
    {"pathpanel", L"HorizontalLayoutUIChoosePath", {90, 310, 300, 40}, {}},
    {"pathpanel", L"EditUIPath", {100, 315, 240, 30}, {}},
    {"pathpanel", L"LableMoreBtnBg", {349, 310, 41, 40}, {}},
    {"pathpanel", L"BtnUISelectPath", {358, 318, 24, 24}, {}},
    {"pathpanel", L"HorizontalLayoutUIBottom", {0, 370, 480, 44}, {}},
    {"pathpanel", L"OptCustomInstall", {368, 370, 110, 30}, {310, 370, 168, 30}},
    {"running", L"HorizontalLayoutVOKRunning", {40, 160, 440, 55}, {0, 160, 480, 75}},
    {"running", L"LableVOKRun1", {150, 160, 430, 25}, {0, 160, 480, 25}},
    {"running", L"LVOKRun2", {50, 190, 430, 25}, {40, 185, 400, 50}},
    {"running", L"HLVOKInfoButtons", {0, 285, 480, 40}, {}},
    {"running", L"BtnVOKInfoContinue", {250, 285, 100, 32}, {}},
    {"running", L"BtnVOKInfoCancel", {130, 285, 100, 32}, {}},
    {"newer", L"HorizontalLayoutVOKHigherVersion", {40, 160, 440, 55}, {0, 160, 480, 75}},
    {"newer", L"LableVOKHigher1", {160, 160, 430, 25}, {0, 160, 480, 25}},
    {"newer", L"LVOKHigher2", {80, 190, 430, 25}, {40, 185, 400, 50}},
    {"newer", L"BtnVOKInfoContinue", {250, 285, 100, 32}, {}},
    {"progress", L"HorizontalLayoutUIProgress", {1, 285, 478, 100}, {}},
    {"progress", L"LabelUI4", {42, 311, 50, 26}, {22, 311, 70, 26}},
    {"progress", L"ProgressUIInstall", {91, 319, 302, 10}, {}},
    {"progress", L"LabelProgress", {405, 311, 74, 26}, {}},
    {"progress", L"logomidpic", {152, 40, 210, 124}, {}},
    {"success", L"HLayInstallSucc", {0, 40, 480, 320}, {}},
    {"success", L"SuccessImg", {171, 82, 137, 116}, {}},
    {"success", L"SuccessText", {0, 214, 480, 146}, {0, 124, 480, 236}},
    {"failure", L"HLayInstallFailed", {0, 40, 480, 320}, {}},
    {"failure", L"FailedImg", {180, 60, 120, 141}, {}},
    {"failure", L"FailedText", {0, 206, 480, 45}, {}},
    {"failure", L"FailedInfo", {0, 251, 480, 25}, {}},
    {"failure", L"BtnFailedRetry", {200, 281, 100, 32}, {}},
    {"agreement", L"HorizontalLayoutProtocol", {0, 40, 480, 320}, {}},
    {"agreement", L"HLayShow", {44, 50, 392, 248}, {}},
    {"agreement", L"HLayTitileBar", {44, 50, 392, 30}, {}},
    {"agreement", L"ProtocolInfo", {54, 52, 382, 25}, {}},
    {"agreement", L"HLayShowProtocol", {54, 90, 380, 146}, {}},
    {"agreement", L"EditProtocol", {54, 90, 380, 146}, {}},
    {"agreement", L"BtnReadProtocolContinue", {191, 244, 100, 32}, {}},
};

// The names must also stand in kWizardControls, because the visibility check walks that table and
// only looks names up here. A container's children are not listed: BtnVOKInfoCancel is expected to
// report itself visible while HLVOKInfoButtons is hidden.
const wchar_t* const kHiddenAtStart[] = {
    L"HorizontalLayoutVOKRunning", L"HorizontalLayoutVOKHigherVersion", L"HorizontalLayoutUIProgress",
    L"HLayInstallSucc",            L"HLayInstallFailed",                L"HorizontalLayoutUIChoosePath",
    L"HLVOKInfoButtons",           L"HorizontalLayoutProtocol",
};

// Every control the wizard looks up by name, with its class.
const std::pair<const wchar_t*, const wchar_t*> kWizardControls[] = {
    {L"BtnUIClose", L"ButtonUI"},
    {L"BtnProtocol", L"ButtonUI"},
    {L"BtnUISelectPath", L"ButtonUI"},
    {L"EditUIPath", L"EditUI"},
    {L"VerticalLayoutUIRoot", L"ContainerUI"},
    {L"HLayInstallInitUI", L"HorizontalLayoutUI"},
    {L"HorizontalLayoutUIChoosePath", L"HorizontalLayoutUI"},
    {L"HorizontalLayoutUIBottom", L"HorizontalLayoutUI"},
    {L"HorizontalLayoutUIProgress", L"HorizontalLayoutUI"},
    {L"HLayInstallSucc", L"HorizontalLayoutUI"},
    {L"HLayInstallFailed", L"VerticalLayoutUI"},
    {L"HorizontalLayoutProtocol", L"HorizontalLayoutUI"},
    {L"HorizontalLayoutVOKRunning", nullptr},  // horizontal in Chinese, vertical in English
    {L"HorizontalLayoutVOKHigherVersion", nullptr},
    {L"HLVOKInfoButtons", L"HorizontalLayoutUI"},
    {L"HLayWindowBG", L"VerticalLayoutUI"},
    {L"BtnVOKInfoContinue", L"ButtonUI"},
    {L"BtnVOKInfoCancel", L"ButtonUI"},
    {L"BtnStartInstall", L"ButtonUI"},
    {L"BtnReadProtocolContinue", L"ButtonUI"},
    {L"BtnFailedRetry", L"ButtonUI"},
    {L"EditProtocol", L"RichEditUI"},
    {L"ProgressUIInstall", L"ProgressUI"},
    {L"OptReadProtocol", L"OptionUI"},
    {L"OptCustomInstall", L"OptionUI"},
    {L"LabelProgramName", L"LabelUI"},
    {L"LableVOKRun1", L"LabelUI"},
    {L"LableVOKHigher1", L"LabelUI"},
    {L"LabelProgress", L"LabelUI"},
    {L"FailedInfo", L"TextUI"},
    {L"ProtocolInfo", L"TextUI"},
};

// The parameter is the language whose skin the test loads.
class SkinGeometry : public testing::TestWithParam<Language> {};

TEST_P(SkinGeometry, PlacesEveryNamedControlOnItsPage) {
  ASSERT_TRUE(skinshot::UseSkin(GetParam()));
  for (const skinshot::Page& page : skinshot::Pages()) {
    // A new wizard is built for each page, so no page inherits layout or visibility from the one
    // before it.
    skinshot::WizardPage wizard(GetParam(), page);
    // A page that fails to build ends the test for this language, as the lookups below need its
    // controls.
    ASSERT_TRUE(wizard.Built());
    EXPECT_TRUE(wizard.Problems().empty()) << page.name;
    for (const Placement& p : kPlacements) {
      // Rows are matched by the text of the page name, so a row whose name equals no page is never
      // compared.
      if (std::string(p.page) != page.name) continue;
      CControlUI* control = wizard.Manager().FindControl(p.name);
      ASSERT_NE(control, nullptr);
      RECT r = control->GetPos();
      // RECT holds edges while the table holds sizes: BtnStartInstall with edges 90, 234, 390, 284
      // becomes {90, 234, 300, 50}.
      Box actual{r.left, r.top, r.right - r.left, r.bottom - r.top};
      // For English, OptReadProtocol has en.w 85 and uses its own box, while BtnUIClose has an
      // empty en with width 0 and falls back to the Chinese one. An English box of width 0
      // therefore cannot be expressed.
      Box expected = GetParam() == Language::English && p.en.w ? p.en : p.zh;
      EXPECT_EQ(actual, expected) << page.name << " "
                                  << std::string(p.name, p.name + wcslen(p.name)) << " at " << actual.x << ","
                                  << actual.y << " " << actual.w << "x" << actual.h;
    }
  }
}

TEST_P(SkinGeometry, HoldsTheWizardsControlsWithTheirStartState) {
  ASSERT_TRUE(skinshot::UseSkin(GetParam()));
  CPaintManagerUI manager;
  // The manager works without a window here, since only the loaded control tree and its attributes
  // are examined.
  manager.Init(nullptr);
  CDialogBuilder builder;
  // The two languages have separate skin files, not one file with exchanged texts. The tree must
  // be attached before the checks below query the manager.
  ASSERT_TRUE(manager.AttachDialog(
      builder.Create(GetParam() == Language::Chinese ? L"Skin.xml" : L"Skin-en.xml", nullptr, &manager)));
  EXPECT_TRUE(builder.Problems().empty());
  // The initial size equals the box of VerticalLayoutUIRoot on the start page, 480 by 360.
  EXPECT_EQ(manager.GetInitSize().cx, 480);
  EXPECT_EQ(manager.GetInitSize().cy, 360);
  EXPECT_EQ(manager.GetMinInfo().cy, 360);
  RECT caption = manager.GetCaptionRect();
  // The right edge is 0 although the band spans the whole width, so it is not an ordinary
  // rectangle with a right coordinate. Bottom 51 makes y 50 the last row of the band. Comparing
  // vectors prints all four edges on a failure.
  EXPECT_EQ((std::vector<LONG>{caption.left, caption.top, caption.right, caption.bottom}),
            (std::vector<LONG>{0, 0, 0, 51}));
  for (const auto& [name, cls] : kWizardControls) {
    CControlUI* control = manager.FindControl(name);
    // This has to stop the test: the loops and checks below use FindControl results for these
    // names without testing for null again.
    ASSERT_NE(control, nullptr) << std::string(name, name + wcslen(name));
    // A null class marks the two notice containers, whose layout class differs between the skins;
    // only their presence is checked.
    if (cls) {
      EXPECT_EQ(std::wstring(control->GetClass()), cls);
    }
  }
  std::set<std::wstring> hidden(std::begin(kHiddenAtStart), std::end(kHiddenAtStart));
  // count() is 0 or 1, so a listed name must be invisible and an unlisted one visible. The check
  // works both ways and also catches a control hidden by mistake.
  for (const auto& [name, cls] : kWizardControls)
    EXPECT_EQ(manager.FindControl(name)->IsVisible(), !hidden.count(name)) << std::string(name, name + wcslen(name));
  // The button is enabled in the skin itself, and the agreement text is disabled.
  EXPECT_TRUE(manager.FindControl(L"BtnStartInstall")->IsEnabled());
  EXPECT_FALSE(manager.FindControl(L"EditProtocol")->IsEnabled());
  EXPECT_EQ(manager.FindControl(L"LabelProgress")->GetText(), L"0%");
  EXPECT_EQ(manager.FindControl(L"LabelProgramName")->GetText(), L"");
  EXPECT_EQ(manager.FindControl(L"BtnStartInstall")->GetText(), GetParam() == Language::Chinese ? L"开始安装" : L"Install");
  // FindControl returns the base class, so the tip needs the cast to CEditUI.
  EXPECT_EQ(dynamic_cast<CEditUI*>(manager.FindControl(L"EditUIPath"))->GetTipValue(),
            GetParam() == Language::Chinese ? L"请选择安装位置" : L"Please choose the installation location");
  auto* progress = dynamic_cast<CProgressUI*>(manager.FindControl(L"ProgressUIInstall"));
  // With a range of 0 to 100 a progress value is also the percentage, in step with the label's
  // initial 0%.
  EXPECT_EQ(progress->GetMinValue(), 0);
  EXPECT_EQ(progress->GetMaxValue(), 100);
  EXPECT_EQ(manager.FindControl(L"HLayWindowBG")->GetBkImage(), L"bg_install.png");
}

// The language code becomes the suffix of the test name, so it must be unique and made only of
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(BothSkins, SkinGeometry, testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return std::string(skinshot::LanguageCode(info.param)); });

}  // namespace
