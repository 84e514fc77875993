// Pictures in the software renderer: state slices of strips, corner stretching, colours with
// alpha, round borders, text placement and progress fill, checked pixel by pixel; a change to
// a control draws that control's place again and nothing else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_host.h"
#include "skin_fixture.h"

namespace {

constexpr skinui::Argb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;

skinui::Canvas Strip() {
  skinui::Canvas c(40, 10);
  const skinui::Argb colors[] = {kRed, kGreen, kBlue, kGrey};
  for (int i = 0; i < 4; ++i) c.FillRect(RECT{i * 10, 0, i * 10 + 10, 10}, colors[i]);
  return c;
}

// A blue frame three pixels wide around a red centre.
skinui::Canvas Framed() {
  skinui::Canvas c(9, 9);
  c.FillRect(RECT{0, 0, 9, 9}, kBlue);
  c.FillRect(RECT{3, 3, 6, 6}, kRed);
  return c;
}

const char kSkin[] = R"(<window size="200,200"><container>
  <button name="button" at="0,0" size="20,10" states="strip.png"/>
  <control name="stretched" at="0,20" size="30,30" background="framed.png" background-corners="3,3,3,3"/>
  <control name="plain" at="40,20" size="30,30" background="framed.png"/>
  <control name="under" at="80,20" size="10,10" background-color="#FF0000FF"/>
  <control name="over" at="80,20" size="10,10" background-color="#80FF0000"/>
  <control name="ring" at="100,20" size="20,20" border-color="#FF00FF00" corner-radius="5,5"/>
  <label name="text" at="0,60" size="200,30" text="Hello" color="#FF0000FF" align="center" font="0"/>
  <progress name="bar" at="0,100" size="100,10" bar="framed.png" value="50"/>
  <label name="centred" at="120,20" size="60,30" background="framed.png" background-align="center"/>
</container></window>)";

class Render : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("skin.xml", kSkin).Picture("strip.png", Strip()).Picture("framed.png", Framed()).Register();
    manager_ = BuildSkin(L"skin.xml");
  }
  skinui::Argb At(int x, int y) {
    manager_->State().Render();
    return manager_->State().canvas.At(x, y);
  }
  std::unique_ptr<CPaintManagerUI> manager_;
};

TEST_F(Render, DrawsTheStripSliceOfTheButtonState) {
  EXPECT_EQ(At(10, 5), kRed);
  MoveTo(*manager_, 10, 5);
  EXPECT_EQ(At(10, 5), kGreen);
  Feed(*manager_, WM_LBUTTONDOWN, 1, MAKELPARAM(10, 5));
  EXPECT_EQ(At(10, 5), kBlue);
  Feed(*manager_, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  manager_->FindControl(L"button")->SetEnabled(false);
  EXPECT_EQ(At(10, 5), kGrey);
}

TEST_F(Render, KeepsCornersAndStretchesTheMiddle) {
  // Fixed corners: exactly three blue pixels at each edge.
  EXPECT_EQ(At(2, 35), kBlue);
  EXPECT_EQ(At(3, 35), kRed);
  EXPECT_EQ(At(26, 35), kRed);
  EXPECT_EQ(At(27, 35), kBlue);
  EXPECT_EQ(At(15, 22), kBlue);
  EXPECT_EQ(At(15, 23), kRed);
  // Stretched whole, the frame grows with the picture.
  EXPECT_EQ(At(40 + 6, 35), kBlue);
  EXPECT_EQ(At(40 + 15, 35), kRed);
  // Centred at its own size: 9 × 9 in the middle of 60 × 30.
  EXPECT_EQ(At(120 + 24, 20 + 10), 0u);
  EXPECT_EQ(At(120 + 25, 20 + 10), kBlue);
  EXPECT_EQ(At(120 + 26, 20 + 11), kBlue);
  EXPECT_EQ(At(120 + 30, 20 + 15), kRed);
}

TEST_F(Render, BlendsColoursWithAlpha) {
  skinui::Argb mixed = At(85, 25);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 1);
  EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
  EXPECT_NEAR(int(mixed & 0xFF), 127, 1);
}

TEST_F(Render, DrawsRoundBordersInside) {
  EXPECT_EQ(At(100, 20) >> 24, 0u);  // cut corner
  EXPECT_EQ(At(110, 20), kGreen);    // top edge
  EXPECT_EQ(At(100, 30), kGreen);    // left edge
  EXPECT_EQ(At(119, 30), kGreen);    // right edge
  EXPECT_EQ(At(110, 30) >> 24, 0u);  // inside
  skinui::Argb corner = At(101, 21);
  EXPECT_GT(corner >> 24, 0u);
  EXPECT_LT(corner >> 24, 0xFFu);  // anti-aliased
}

TEST_F(Render, PlacesTextInsideItsControlAligned) {
  manager_->State().Render();
  const skinui::Canvas& c = manager_->State().canvas;
  int left = 200, right = -1, top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      skinui::Argb p = c.At(x, y);
      bool ink = (p >> 24) > 0x80 && (p & 0xFFFFFF) == (kBlue & 0xFFFFFF);
      if (!ink || y < 50 || y >= 100) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_GE(top, 60);
  EXPECT_LT(bottom, 90);
  EXPECT_LE(std::abs((left - 0) - (199 - right)), 4);  // centred horizontally
  EXPECT_LE(std::abs((top - 60) - (89 - bottom)), 6);  // and vertically
  EXPECT_GT(right - left, 20);
}

TEST_F(Render, FillsProgressInProportion) {
  EXPECT_EQ(At(25, 105), kRed);  // the picture stretched over the first half
  EXPECT_EQ(At(75, 105) >> 24, 0u);
  auto* bar = Find<CProgressUI>(*manager_, L"bar");
  bar->SetValue(250);
  EXPECT_EQ(bar->GetValue(), 100);
  EXPECT_NE(At(95, 105) >> 24, 0u);
  bar->SetValue(0);
  EXPECT_EQ(At(2, 105) >> 24, 0u);
}

// The progress page's updates: the bar's value and the label's text change, the host is asked
// to show those two places anew, and the next render draws just them, as a fresh draw of the
// whole window would (a mark elsewhere on the canvas stays).
TEST_F(Render, RedrawsOnlyTheChangedControlsAsAFullDrawWould) {
  const HWND window = reinterpret_cast<HWND>(0x5252);
  FakeHost host(window);
  auto shown = std::make_unique<CPaintManagerUI>();
  shown->Init(window);
  ASSERT_TRUE(shown->AttachDialog(CDialogBuilder().Create(L"skin.xml", nullptr, shown.get())));
  Feed(*shown, WM_PAINT);
  skinui::Canvas& canvas = shown->State().canvas;
  canvas.FillRect(RECT{150, 150, 151, 151}, kGreen);

  const int before = host.invalidated;
  Find<CProgressUI>(*shown, L"bar")->SetValue(75);
  EXPECT_EQ(host.invalidated, before + 1);
  EXPECT_EQ(host.lastInvalidated.top, 100);
  EXPECT_EQ(host.lastInvalidated.bottom, 110);
  Find<CLabelUI>(*shown, L"text")->SetText(L"Bye");
  EXPECT_EQ(host.lastInvalidated.top, 60);
  EXPECT_EQ(host.lastInvalidated.bottom, 90);
  Feed(*shown, WM_PAINT);

  Find<CProgressUI>(*manager_, L"bar")->SetValue(75);
  Find<CLabelUI>(*manager_, L"text")->SetText(L"Bye");
  manager_->State().Render();
  const skinui::Canvas& fresh = manager_->State().canvas;
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) differing += canvas.At(x, y) != fresh.At(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 1) << "only the mark outside the changed controls";
  EXPECT_EQ(canvas.At(150, 150), kGreen);
  EXPECT_NE(canvas.At(70, 105) >> 24, 0u) << "the bar drawn to its new value";
}

}  // namespace
