// The wizard's pages as drawn: window size, round corners, and the logo, buttons, pictures
// and texts where the skin puts them, checked at known pixels in both languages.
#include <gtest/gtest.h>

#include <functional>

#include "manager/manager_state.h"
#include "wizard_pages.h"

namespace {

using skinshot::Language;
using skinui::Argb;

// Draws wizard pages into memory and checks their pixels by colour class. Picture builds a page,
// renders it once and then answers from the manager's canvas. Single points test flat areas, while
// counts over a rectangle test text and outlines, whose exact pixels depend on font smoothing.
// Coordinates follow the skin's layout, so moving a control means moving its sample points too.
int Red(Argb c) { return int((c >> 16) & 0xFF); }
int Green(Argb c) { return int((c >> 8) & 0xFF); }
int Blue(Argb c) { return int(c & 0xFF); }
int Alpha(Argb c) { return int(c >> 24); }
// The bounds are strict: 0xFFF0F0F0 passes, 0xFFE8FFFF does not.
bool Whiteish(Argb c) { return Alpha(c) == 255 && Red(c) > 0xE8 && Green(c) > 0xE8 && Blue(c) > 0xE8; }
// Green and blue must stand clear of red: 0xFF20A090 passes, any grey fails. The limit on green
// keeps red below 0x90 in every match, so Teal never overlaps LightText or Light.
bool Teal(Argb c) { return Alpha(c) == 255 && Green(c) > Red(c) + 0x40 && Blue(c) > Red(c) + 0x30 && Green(c) < 0xD0; }

class Picture {
 public:
  // Rendering here means that At and Count read a finished picture.
  Picture(Language language, const skinshot::Page& page) : wizard_(language, page) {
    wizard_.Manager().State().Render();
  }
  // The reference points into the wizard's manager and is valid only while this Picture lives.
  const skinui::Canvas& Canvas() { return wizard_.Manager().State().canvas; }
  Argb At(int x, int y) { return Canvas().At(x, y); }
  // Pixels of a rectangle for which `test` holds.
  int Count(RECT r, const std::function<bool(Argb)>& test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += test(At(x, y));
    return n;
  }

 private:
  skinshot::WizardPage wizard_;
};

// Blue is not tested, so tinted and partly smoothed glyph pixels count as well.
bool LightText(Argb c) { return Alpha(c) == 255 && Red(c) > 0xA0 && Green(c) > 0xC0; }
bool Light(Argb c) { return Alpha(c) == 255 && Red(c) > 0xC0; }

class SkinPictures : public testing::TestWithParam<Language> {
 protected:
  void SetUp() override { ASSERT_TRUE(skinshot::UseSkin(GetParam())); }
  static const skinshot::Page& PageNamed(const std::string& name) {
    for (const auto& page : skinshot::Pages())
      if (page.name == name) return page;
    // A misspelled page name fails the test with its name in the message.
    throw std::logic_error("no page " + name);
  }
};

TEST_P(SkinPictures, EveryPageHasTheWindowFrameTitleAndCloseButton) {
  for (const skinshot::Page& page : skinshot::Pages()) {
    Picture p(GetParam(), page);
    SCOPED_TRACE(page.name);
    EXPECT_EQ(p.Canvas().Width(), 480);
    EXPECT_EQ(p.Canvas().Height(), page.height);
    EXPECT_EQ(Alpha(p.At(0, 0)), 0);  // round window corners over a transparent background
    EXPECT_EQ(Alpha(p.At(479, page.height - 1)), 0);
    EXPECT_TRUE(Teal(p.At(240, 45)));
    // The rectangle is LabelProgramName's box, 10, 10, 300, 20, turned into edges.
    EXPECT_GT(p.Count(RECT{10, 10, 310, 30}, [](Argb c) { return Red(c) > 0x70; }), 30);  // the title
    bool closeShown = std::string(page.name) != "agreement";
    // The point is the centre of BtnUIClose: 450 + 12 and 5 + 12. On the progress page the button
    // is still drawn, but its centre is not white, so the count below decides whether it shows.
    EXPECT_EQ(Whiteish(p.At(462, 17)), closeShown && std::string(page.name) != "progress");
    EXPECT_EQ(p.Count(RECT{454, 9, 470, 25}, [](Argb c) { return Red(c) > 0x60; }) > 10, closeShown);
  }
}

TEST_P(SkinPictures, StartPagesShowTheLogoButtonAndBottomBar) {
  for (const char* name : {"start", "pathpanel"}) {
    Picture p(GetParam(), PageNamed(name));
    SCOPED_TRACE(name);
    // The bottom bar's top edge; the path panel pushes it down by 65 pixels.
    int bottom = std::string(name) == "start" ? 305 : 370;
    EXPECT_TRUE(Whiteish(p.At(165, 102)));  // the logo's emblem, centred in logomidpic
    // This is just left of logomidpic, which begins at x 152, so it shows the background.
    EXPECT_TRUE(Teal(p.At(150, 102)));
    // The install button: a light face (disabled until the agreement is ticked) with its text.
    Argb face = p.At(100, 259);
    // Above 0x90 the point cannot be the teal background.
    EXPECT_GT(Red(face), 0x90);
    // Text is judged against the face, not a fixed colour: with a face red of 0xA0, pixels below
    // 0x88 count.
    EXPECT_GT(p.Count(RECT{150, 240, 330, 278}, [&](Argb c) { return Red(c) + 0x18 < Red(face); }), 20);
    // The check boxes' frames and their texts in the bottom bar.
    EXPECT_GT(p.Count(RECT{15, bottom + 3, 39, bottom + 27}, Light), 20);
    EXPECT_GT(p.Count(RECT{40, bottom, 120, bottom + 30}, LightText), 30);
    EXPECT_GT(p.Count(RECT{370, bottom, 478, bottom + 30}, LightText), 30);
  }
  Picture panel(GetParam(), PageNamed("pathpanel"));
  EXPECT_TRUE(Whiteish(panel.At(200, 312)));  // the path panel's white field
  EXPECT_GT(panel.Count(RECT{100, 315, 340, 345}, [](Argb c) { return Red(c) < 0x70; }), 30);  // the path
  // Both check boxes are sampled 11 pixels into their option: 368 + 11 or 310 + 11 here, 12 + 11 =
  // 23 for the agreement.
  int customBox = (GetParam() == Language::Chinese ? 368 : 310) + 11;
  EXPECT_TRUE(Light(panel.At(customBox, 379)));  // custom install's box is ticked (filled)
  EXPECT_FALSE(Light(panel.At(23, 379)));  // the agreement's is not
}

TEST_P(SkinPictures, NoticePagesShowTheirTextsAndButtons) {
  for (const char* name : {"running", "newer"}) {
    Picture p(GetParam(), PageNamed(name));
    SCOPED_TRACE(name);
    EXPECT_TRUE(Whiteish(p.At(165, 102)));  // the logo stays
    EXPECT_GT(p.Count(RECT{0, 160, 480, 185}, LightText), 60);
    // The strip holds the second line in both skins: y 190 to 215 in Chinese, 185 to 235 in
    // English.
    EXPECT_GT(p.Count(RECT{0, 185, 480, 235}, LightText), 100);
    EXPECT_TRUE(Whiteish(p.At(140, 300)));  // cancel
    EXPECT_GT(Red(p.At(260, 300)), 0xE0);   // continue
    EXPECT_TRUE(Teal(p.At(240, 230 + 90)) || Alpha(p.At(240, 340)) == 255);
    // The same square held the agreement's check box on the start page, where the bar begins at
    // 305.
    EXPECT_EQ(p.Count(RECT{15, 308, 39, 332}, Light), 0);  // no bottom bar
  }
}

TEST_P(SkinPictures, AgreementPageShowsThePanelTextAndScrollBar) {
  Picture p(GetParam(), PageNamed("agreement"));
  EXPECT_TRUE(Whiteish(p.At(48, 290)));   // the panel
  EXPECT_TRUE(Whiteish(p.At(100, 233)));  // the text view's white field
  // Middle tones only, so neither the white field nor black counts. The right edge at 420 leaves
  // out the scroll bar sampled at x 430.
  EXPECT_GT(p.Count(RECT{66, 92, 420, 234}, [](Argb c) { return Red(c) < 0xC0 && Red(c) > 0x60; }), 200);
  EXPECT_GT(p.Count(RECT{54, 52, 200, 77}, [](Argb c) { return Red(c) < 0x90; }), 30);  // its title
  Argb thumb = p.At(430, 100);
  EXPECT_TRUE(Red(thumb) > 0xB0 && Red(thumb) < 0xE0) << std::hex << thumb;
  EXPECT_GT(Red(p.At(241, 255)), 0xE0);  // the confirm button
  // The panel covers both points, so white at the first proves nothing alone; only white beside
  // teal means the logo.
  EXPECT_FALSE(Whiteish(p.At(165, 102)) && Teal(p.At(150, 102)));  // no logo
}

TEST_P(SkinPictures, ProgressPageFillsTheBarAndShowsThePercentage) {
  Picture p(GetParam(), PageNamed("progress"));
  // The bar starts at 91 and is 302 wide, so 42% ends near x 218, between the two samples.
  Argb filled = p.At(150, 324), empty = p.At(300, 324);
  EXPECT_GT(Green(filled), Red(filled) + 0x60) << std::hex << filled;
  EXPECT_GT(Green(filled), Green(empty) + 0x30) << std::hex << empty;
  EXPECT_GT(p.Count(RECT{405, 311, 479, 337}, LightText), 20);  // 42%
  EXPECT_GT(p.Count(RECT{22, 311, 90, 337}, LightText), 20);    // installing
  EXPECT_TRUE(Whiteish(p.At(165, 102)));
  // The same point lies on the install button's face on the start page.
  EXPECT_FALSE(Whiteish(p.At(100, 259)));  // no install button
}

TEST_P(SkinPictures, EndPagesShowTheirPicturesAndTexts) {
  Picture success(GetParam(), PageNamed("success"));
  EXPECT_TRUE(Whiteish(success.At(239, 140)));
  EXPECT_GT(Green(success.At(239, 140 + 6)), 0);
  int textTop = GetParam() == Language::Chinese ? 214 : 124;
  // The text is centred in its box: 214 + 73 = 287 in Chinese, 124 + 118 = 242 in English.
  int textMiddle = textTop + (360 - textTop) / 2;
  EXPECT_GT(success.Count(RECT{0, textMiddle - 15, 480, textMiddle + 15}, Whiteish), 150);
  EXPECT_FALSE(Whiteish(success.At(165, 102)) && Teal(success.At(150, 102)));

  Picture failure(GetParam(), PageNamed("failure"));
  EXPECT_TRUE(Whiteish(failure.At(220, 118)));
  Argb mark = failure.At(240, 110);
  // Strong red with little green tells the mark from the white around it.
  EXPECT_TRUE(Red(mark) > 0xD0 && Green(mark) < 0xA0) << std::hex << mark;
  EXPECT_GT(failure.Count(RECT{0, 206, 480, 251}, Whiteish), 100);  // failed
  EXPECT_GT(failure.Count(RECT{0, 251, 480, 276}, Whiteish), 100);  // the reason
  EXPECT_GT(Red(failure.At(205, 297)), 0xE0);                      // retry
}

INSTANTIATE_TEST_SUITE_P(BothSkins, SkinPictures, testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) { return std::string(skinshot::LanguageCode(info.param)); });

}  // namespace
