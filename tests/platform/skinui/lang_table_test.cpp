/*
 * Exercises the language table on its own, without a manager or controls. The calls go in a fixed
 * order: Load parses the document, SelectSection picks one language from it, and Resolve then
 * answers for that language only. The tests cover what each step accepts, and what is left to look
 * up after one of them refuses.
 */
#include "resources/lang_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The span does not own its bytes, so the string must outlive every use of the result. A
// temporary, as in the last test, lives until the end of the full expression that calls Load.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The two sections differ in size so that a lookup shows which one is active: TEXT_TIP is in both,
// the other keys only in zh_cn. TEXT_DUP appears twice, in different case, to test duplicates and
// case folding together.
const std::string kTable =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<language>\n"
    "  <zh_cn>\n"
    "    <item id=\"TEXT_TIP\">提示</item>\n"
    "    <item id=\"TEXT_TIP_TITLE\">%s安装程序</item>\n"
    "    <item id=\"TEXT_DUP\">first</item>\n"
    "    <item id=\"text_dup\">second</item>\n"
    "    <item id=\"TEXT_SPACES\">  kept as is  </item>\n"
    "    <item id=\"TEXT_ESCAPED\">D:\\\\ &amp; &lt;b&gt;</item>\n"
    "  </zh_cn>\n"
    "  <en_us>\n"
    "    <item id=\"TEXT_TIP\">tip</item>\n"
    "  </en_us>\n"
    "</language>\n";

TEST(LangTable, ResolvesHashKeysOfTheChosenSection) {
  skinui::LangTable table;
  ASSERT_TRUE(table.Load(Bytes(kTable)));
  ASSERT_TRUE(table.SelectSection(L"zh_cn"));
  struct Case {
    const wchar_t* text;
    std::optional<std::wstring> shown;
  } cases[] = {
      {L"#TEXT_TIP", L"提示"},
      {L"#text_tip", L"提示"},                 // keys compare without regard to case
      {L"#TEXT_TIP_TITLE", L"%s安装程序"},     // placeholders are not filled
      {L"#TEXT_DUP", L"first"},                // the first matching item wins
      {L"#TEXT_SPACES", L"  kept as is  "},    // content unchanged
      {L"#TEXT_ESCAPED", L"D:\\\\ & <b>"},
      {L"#TEXT_MISSING", std::nullopt},
      {L"TEXT_TIP", std::nullopt},             // only texts beginning with "#" are looked up
      {L"0%", std::nullopt},
      {L"#", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Resolve(c.text), c.shown) << std::wstring(c.text).size();
}

TEST(LangTable, RefusesAMissingSectionAndKeepsThePreviousChoice) {
  skinui::LangTable table;
  ASSERT_TRUE(table.Load(Bytes(kTable)));
  EXPECT_FALSE(table.SelectSection(L"fr_fr"));
  EXPECT_EQ(table.Resolve(L"#TEXT_TIP"), std::nullopt);  // nothing chosen yet
  ASSERT_TRUE(table.SelectSection(L"en_us"));
  // An item element does exist in the document, but inside a section and not directly under the
  // root, so it is no language. Neither refusal disturbs the en_us choice.
  EXPECT_FALSE(table.SelectSection(L"item"));
  EXPECT_FALSE(table.SelectSection(L""));
  EXPECT_EQ(table.Resolve(L"#TEXT_TIP"), L"tip");
  ASSERT_TRUE(table.SelectSection(L"zh_cn"));
  EXPECT_EQ(table.Resolve(L"#TEXT_TIP"), L"提示");
}

TEST(LangTable, RefusesDocumentsThatAreNotALanguageTable) {
  // The first document is well formed and has a usable section, so only its root name can be the
  // reason for refusal.
  const std::string refused[] = {
      "<strings><zh_cn><item id=\"TEXT_TIP\">x</item></zh_cn></strings>",
      "<language><zh_cn><item id=\"TEXT_TIP\">x</item></zh_cn>",  // not well formed
      "",
      "plain text",
  };
  for (const std::string& xml : refused) {
    skinui::LangTable table;
    // A good table is loaded and a section chosen first, so that the failing lookups below can
    // only come from the refused load.
    ASSERT_TRUE(table.Load(Bytes(kTable)));
    ASSERT_TRUE(table.SelectSection(L"zh_cn"));
    EXPECT_FALSE(table.Load(Bytes(xml))) << xml;
    // A refused document replaces the earlier table: every lookup fails.
    EXPECT_EQ(table.Resolve(L"#TEXT_TIP"), std::nullopt) << xml;
    EXPECT_FALSE(table.SelectSection(L"zh_cn")) << xml;
  }
}

TEST(LangTable, AcceptsTheRootNameInAnyCase) {
  skinui::LangTable table;
  ASSERT_TRUE(table.Load(Bytes("<LANGUAGE><en_us><item id=\"K\">v</item></en_us></LANGUAGE>")));
  ASSERT_TRUE(table.SelectSection(L"en_us"));
  EXPECT_EQ(table.Resolve(L"#k"), L"v");
}

}  // namespace
