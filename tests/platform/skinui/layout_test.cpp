// Placing controls: layouts one after another, fixed and shared sizes, padding, floating
// children at their position, invisible children taking no room, the root stacking; the
// layout attributes a control reads.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controls/layout_settings.h"
#include "skin_fixture.h"

namespace {

// Builds one skin and compares the resulting control rectangles with numbers worked out by hand.
// The skin puts fixed, sharing, hidden, padded and floating children in a row inside a column, so
// a change to one size moves its neighbours too. The tests change visibility or window size on a
// fresh manager and read the positions back. The last test needs no skin and feeds attribute
// strings straight to the settings.
const char kLayoutSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window size="300,200">
  <container name="root">
    <column name="back" padding="5,5,5,5"/>
    <column name="column">
      <control name="fixed" height="40"/>
      <row name="row" height="50" padding="10,5,20,5">
        <control name="wide" width="100"/>
        <control name="share1" padding="3,0,3,0"/>
        <control name="hidden" width="30" visible="false"/>
        <control name="share2" padding="0,6,0,6"/>
        <label name="float" at="7,8" size="20,10"/>
        <control name="narrow" width="12" height="9"/>
      </row>
      <control name="rest1"/>
      <control name="rest2" padding="0,0,0,10"/>
      <control name="fixedwidth" width="64" height="16" padding="4,2,0,0"/>
    </column>
  </container>
</window>)";

// The rectangle is in window coordinates, with right and bottom exclusive: "fixed" ends at 40 and
// is 40 high.
struct Expected {
  const wchar_t* name;
  RECT rect;
};

class Layout : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("layout.xml", kLayoutSkin).Register();
    manager_ = BuildSkin(L"layout.xml");
  }
  // ASSERT_NE leaves only this helper when a control is missing, so the rest of the table is
  // skipped but the calling test goes on.
  void Expect(std::initializer_list<Expected> table) {
    for (const Expected& e : table) {
      CControlUI* control = manager_->FindControl(e.name);
      ASSERT_NE(control, nullptr) << std::wstring(e.name).size();
      RECT r = control->GetPos();
      // Comparing vectors makes a failure print all four edges. The name is narrowed one character
      // at a time, which suits ASCII names only.
      EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
                (std::vector<LONG>{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom}))
          << "control " << std::string(e.name, e.name + wcslen(e.name));
    }
  }
  std::unique_ptr<CPaintManagerUI> manager_;
};

TEST_F(Layout, PlacesChildrenOneAfterAnother) {
  // column: 200 high; fixed 40, row 5+50+5, fixedwidth 2+16, rest2's padding 10: 72 left for
  // rest1 and rest2 (36 each).
  // row: 300 - 10 - 20 = 270 wide; wide 100, paddings 3+3, narrow 12: 152 left, 76 each.
  Expect({
      {L"root", {0, 0, 300, 200}},
      {L"back", {5, 5, 295, 195}},
      {L"column", {0, 0, 300, 200}},
      {L"fixed", {0, 0, 300, 40}},
      {L"row", {10, 45, 280, 95}},
      {L"wide", {10, 45, 110, 95}},
      {L"share1", {113, 45, 189, 95}},
      {L"share2", {192, 51, 268, 89}},
      {L"float", {17, 53, 37, 63}},
      {L"narrow", {268, 45, 280, 54}},
      {L"rest1", {0, 100, 300, 136}},
      {L"rest2", {0, 136, 300, 172}},
      {L"fixedwidth", {4, 184, 68, 200}},
  });
}

// Hiding "fixed" moves the row up from 45 to 5. Hiding "wide" frees 100 pixels and showing
// "hidden" takes 30, so the two shares grow by 35 each, from 76 to 111.
TEST_F(Layout, GivesTheRoomOfHiddenChildrenToTheOthers) {
  manager_->FindControl(L"fixed")->SetVisible(false);
  manager_->FindControl(L"hidden")->SetVisible(true);
  manager_->FindControl(L"wide")->SetVisible(false);
  // row: 270 - 6 - 30 - 12 = 222 for share1 and share2 (111 each).
  // column: 200 - 60 - 18 - 10 = 112 for rest1 and rest2 (56 each).
  Expect({
      {L"row", {10, 5, 280, 55}},
      {L"share1", {13, 5, 124, 55}},
      {L"hidden", {127, 5, 157, 55}},
      {L"share2", {157, 11, 268, 49}},
      {L"narrow", {268, 5, 280, 14}},
      {L"rest1", {0, 60, 300, 116}},
      {L"rest2", {0, 116, 300, 172}},
  });
}

TEST_F(Layout, FollowsTheClientSizeAndFindsControlsByPoint) {
  // The extra 100 pixels of height go to the two sharing controls, 50 each, so rest1 grows from 36
  // to 86. The fixed row keeps its height and only widens, to 400 - 10 - 20 = 370.
  Feed(*manager_, WM_SIZE, 0, MAKELPARAM(400, 300));
  Expect({{L"rest1", {0, 100, 400, 186}}, {L"row", {10, 45, 380, 95}}});
  struct Hit {
    POINT point;
    const wchar_t* name;
  } hits[] = {
      {{20, 60}, L"float"},    // floating label over "wide"
      {{50, 90}, L"wide"},     {{150, 60}, L"share1"}, {{111, 60}, L"row"},  // a gap of the row
      {{2, 2}, L"fixed"},      {{399, 299}, L"column"},
  };
  // Where controls overlap, the later or inner one is found. A point in no child falls back to the
  // layout around it: x = 111 lies between "wide", ending at 110, and "share1", starting at 113.
  for (const Hit& hit : hits) {
    CControlUI* found = manager_->FindControl(hit.point);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), hit.name) << hit.point.x << "," << hit.point.y;
  }
  // The right edge is exclusive, so x = 400 is already outside a window 400 wide.
  EXPECT_EQ(manager_->FindControl(POINT{400, 10}), nullptr);
  manager_->FindControl(L"fixed")->SetVisible(false);
  // With "fixed" gone the row starts at y = 5, so this point lies in its top padding and belongs
  // to the column.
  EXPECT_EQ(manager_->FindControl(POINT{2, 2})->GetName(), L"column");
}

TEST(LayoutSettings, AttributesSetTheirFieldsMalformedAndUnknownOnesAreRefused) {
  skinui::LayoutSettings settings;
  EXPECT_TRUE(settings.Apply("at", "7,8"));
  EXPECT_TRUE(settings.Apply("size", "20,10"));
  EXPECT_TRUE(settings.Apply("padding", "1,2,3,4"));
  // Covers a negative number, a non-number, too few numbers, an empty value and an unknown name.
  // These run after the good values, so the checks below also prove that a refused attribute
  // leaves its field as it was.
  const std::pair<const char*, const char*> refused[] = {{"width", "-1"},    {"height", "x"}, {"size", "5"},
                                                         {"padding", "1,2"}, {"at", ""},      {"colour", "1"}};
  for (const auto& [name, value] : refused) EXPECT_FALSE(settings.Apply(name, value)) << name << "=" << value;
  EXPECT_TRUE(settings.floating);
  EXPECT_EQ((std::vector<LONG>{settings.pos.x, settings.pos.y, settings.width, settings.height}),
            (std::vector<LONG>{7, 8, 20, 10}));
  EXPECT_EQ((std::vector<LONG>{settings.padding.left, settings.padding.top, settings.padding.right,
                               settings.padding.bottom}),
            (std::vector<LONG>{1, 2, 3, 4}));
}

}  // namespace
