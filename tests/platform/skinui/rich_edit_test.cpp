// The read-only multi-line text: wrapping inside its inset, the scroll bar in the window's
// style when the text is taller than the view, scrolling by wheel and by the bar.
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

constexpr skinui::Argb kThumb = 0xFF336699, kHotThumb = 0xFF993366, kMask = 0xFFFF00FF;

// Two 6-pixel thumb slices (normal, hot) on the mask colour.
skinui::Canvas Thumb() {
  skinui::Canvas c(12, 30);
  c.FillRect(RECT{0, 0, 12, 30}, kMask);
  c.FillRect(RECT{1, 1, 5, 29}, kThumb);
  c.FillRect(RECT{7, 1, 11, 29}, kHotThumb);
  return c;
}

const char kSkin[] = R"(<window size="200,120">
  <scrollbar width="6" thumb="thumb.png" thumb-normal="0,0,6,30" thumb-hot="6,0,12,30" thumb-pushed="0,0,6,30" thumb-corners="2,2,2,2" mask="#FFFF00FF"/>
  <container>
    <richedit name="view" at="10,10" size="180,100" inset="12,2,12,2" font="0" color="#FF000000" vscroll="true" readonly="true" enabled="false" background-color="#FFFFFFFF"/>
  </container>
</window>)";

class RichEdit : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("skin.xml", kSkin).Picture("thumb.png", Thumb()).Register();
    manager_ = BuildSkin(L"skin.xml");
    view_ = Find<CRichEditUI>(*manager_, L"view");
  }
  skinui::Argb At(int x, int y) {
    manager_->State().Render();
    return manager_->State().canvas.At(x, y);
  }
  // The thumb's column: the last 6 pixels of the control minus one.
  bool ThumbAt(int y, skinui::Argb color) { return At(190 - 1 - 3, y) == color; }

  std::unique_ptr<CPaintManagerUI> manager_;
  CRichEditUI* view_ = nullptr;
};

TEST_F(RichEdit, ShowsNoBarForShortText) {
  view_->SetText(L"one line");
  EXPECT_EQ(view_->GetScrollRange(), 0);
  EXPECT_EQ(At(186, 20), 0xFFFFFFFFu);
}

TEST_F(RichEdit, ScrollsLongTextByWheelAndBar) {
  std::wstring text;
  for (int i = 0; i < 30; ++i) text += L"Line " + std::to_wstring(i) + L" of a text that wraps inside the view.\n";
  view_->SetText(text.c_str());
  view_->SetReadOnly(true);
  EXPECT_TRUE(view_->IsReadOnly());
  int range = view_->GetScrollRange();
  EXPECT_GT(range, 30 * 14);  // wrapped lines make it taller than 30 lines
  EXPECT_EQ(view_->GetScrollPos(), 0);
  EXPECT_TRUE(ThumbAt(13, kThumb));
  EXPECT_FALSE(ThumbAt(100, kThumb));
  EXPECT_EQ(At(183, 13), 0xFFFFFFFFu);  // the thumb's mask-coloured edge is not drawn

  // The wheel scrolls even though the view is disabled; screen points go through the host.
  Feed(*manager_, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(100, 50));
  int afterOneNotch = view_->GetScrollPos();
  EXPECT_GT(afterOneNotch, 0);
  Feed(*manager_, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(100, 50));
  EXPECT_EQ(view_->GetScrollPos(), 0);

  // Pressing the track below the thumb pages down; dragging the thumb to the end scrolls to the end.
  Click(*manager_, 186, 100);
  EXPECT_GT(view_->GetScrollPos(), afterOneNotch);
  view_->SetScrollPos(0);
  MoveTo(*manager_, 186, 15);
  EXPECT_TRUE(ThumbAt(15, kHotThumb));
  Feed(*manager_, WM_LBUTTONDOWN, 1, MAKELPARAM(186, 15));
  MoveTo(*manager_, 186, 300);
  Feed(*manager_, WM_LBUTTONUP, 0, MAKELPARAM(186, 300));
  EXPECT_EQ(view_->GetScrollPos(), range);
  EXPECT_TRUE(ThumbAt(105, kThumb) || ThumbAt(105, kHotThumb));
  view_->SetScrollPos(range * 10);
  EXPECT_EQ(view_->GetScrollPos(), range);
}

}  // namespace
