// Texts of controls: "#KEY" shown through the language table, everything else as it is.
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

// Checks that a control looks its text up when the text is read, not when it is set. One manager
// is built once and kept, while the language table underneath is switched from zh_cn to en_us and
// then replaced by one that fails to load. The steps build on one another, because later
// expectations rely on the language chosen earlier.
const char kLang[] = "\xEF\xBB\xBF<language>"
                     "<zh_cn><item id=\"TEXT_TIP\">提示</item><item id=\"TEXT_HINT\">请选择</item></zh_cn>"
                     "<en_us><item id=\"TEXT_TIP\">tip</item><item id=\"TEXT_HINT\">choose</item></en_us>"
                     "</language>";

const char kSkin[] = R"(<window size="100,100"><container>
  <label name="label" text="#TEXT_TIP"/>
  <edit name="edit" hint="#text_hint"/>
</container></window>)";

TEST(LangControls, ResolveHashKeysAndShowTheRestRaw) {
  SkinFixture().File("lang.xml", kLang).File("skin.xml", kSkin).Register();
  ASSERT_TRUE(CPaintManagerUI::SetLangXmlInZip(L"lang.xml"));
  ASSERT_TRUE(CPaintManagerUI::SetDefLang(L"zh_cn"));
  auto manager = BuildSkin(L"skin.xml");
  CControlUI* label = manager->FindControl(L"label");
  auto* edit = Find<CEditUI>(*manager, L"edit");
  EXPECT_EQ(label->GetText(), L"提示");
  EXPECT_EQ(edit->GetTipValue(), L"请选择");

  struct Case {
    const wchar_t* set;
    const wchar_t* shown;
  } cases[] = {
      {L"#text_tip", L"提示"}, {L"#TEXT_MISSING", L"#TEXT_MISSING"}, {L"0%", L"0%"}, {L"#", L"#"}, {L"", L""},
  };
  for (const Case& c : cases) {
    label->SetText(c.set);
    EXPECT_EQ(label->GetText(), c.shown);
  }

  // The control keeps the key: a new language is shown without setting the text again.
  label->SetText(L"#TEXT_TIP");
  ASSERT_TRUE(CPaintManagerUI::SetDefLang(L"en_us"));
  EXPECT_EQ(label->GetText(), L"tip");
  EXPECT_EQ(edit->GetTipValue(), L"choose");
  // kLang has no fr_fr section, so the call fails and en_us stays chosen.
  EXPECT_FALSE(CPaintManagerUI::SetDefLang(L"fr_fr"));
  EXPECT_EQ(label->GetText(), L"tip");

  // The preset value shows that a failed lookup leaves the output alone, both for an unknown key
  // and for a known key without its "#".
  std::wstring out = L"kept";
  EXPECT_FALSE(CPaintManagerUI::GetLangText(L"#TEXT_MISSING", out));
  EXPECT_FALSE(CPaintManagerUI::GetLangText(L"TEXT_TIP", out));
  EXPECT_EQ(out, L"kept");
  EXPECT_TRUE(CPaintManagerUI::GetLangText(L"#Text_Tip", out));
  EXPECT_EQ(out, L"tip");

  // A table that does not load leaves every text raw.
  SkinFixture().File("lang.xml", "<strings/>").File("skin.xml", kSkin).Register();
  // The label still holds "#TEXT_TIP" from above. Once the load is refused, the en_us section no
  // longer answers, so the key itself is shown.
  EXPECT_FALSE(CPaintManagerUI::SetLangXmlInZip(L"lang.xml"));
  EXPECT_EQ(label->GetText(), L"#TEXT_TIP");
  EXPECT_FALSE(CPaintManagerUI::SetLangXmlInZip(L"missing.xml"));
}

}  // namespace
