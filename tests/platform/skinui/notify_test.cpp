// Notifications from clicks and from code: what is sent, to whom, in which order, and the
// state a receiver sees when it is told.
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

// Feeds mouse messages to a manager without a window and records the notifications that come out.
// The recorder is registered as a receiver in SetUp and copies what it needs during each call, so
// the tests can check order and state afterwards. Points are chosen by the skin's fixed positions:
// the button covers 10 to 60 by 10 to 30, the option lies below it, and the disabled button starts
// at x = 100.
const char kSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window size="200,100">
  <container>
    <button name="button" at="10,10" size="50,20"/>
    <option name="option" at="10,40" size="50,20"/>
    <button name="disabled" at="100,10" size="50,20" enabled="false"/>
  </container>
</window>)";

struct Seen {
  std::wstring type;
  std::wstring sender;
  bool selectedWhenTold = false;
};

class Recorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    // The cast gives null for a plain button, which is then recorded as not selected. The state
    // must be read here, during the call, because it may have changed by the time a test looks.
    auto* option = dynamic_cast<COptionUI*>(msg.sender);
    seen.push_back({msg.type, msg.sender->GetName(), option && option->IsSelected()});
  }
  std::vector<Seen> seen;
};

class Notifications : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("skin.xml", kSkin).Register();
    manager_ = BuildSkin(L"skin.xml");
    ASSERT_TRUE(manager_->AddNotifier(&recorder_));
    // A second registration is refused; otherwise one click would be recorded twice and the counts
    // below would not hold.
    EXPECT_FALSE(manager_->AddNotifier(&recorder_));
  }
  std::unique_ptr<CPaintManagerUI> manager_;
  Recorder recorder_;
};

TEST_F(Notifications, OptionClickIsToldBeforeTheSelectionToggles) {
  auto* option = Find<COptionUI>(*manager_, L"option");
  Click(*manager_, 20, 50);
  ASSERT_EQ(recorder_.seen.size(), 2u);
  EXPECT_EQ(recorder_.seen[0].type, L"click");
  EXPECT_FALSE(recorder_.seen[0].selectedWhenTold);
  EXPECT_EQ(recorder_.seen[1].type, L"selectchanged");
  EXPECT_TRUE(recorder_.seen[1].selectedWhenTold);
  EXPECT_TRUE(option->IsSelected());

  recorder_.seen.clear();
  Click(*manager_, 20, 50);
  ASSERT_EQ(recorder_.seen.size(), 2u);
  EXPECT_TRUE(recorder_.seen[0].selectedWhenTold);  // the click sees the state before it
  EXPECT_FALSE(option->IsSelected());
}

TEST_F(Notifications, SelectionFromCodeSendsOnlyWhenAskedAndOnlyOnAChange) {
  auto* option = Find<COptionUI>(*manager_, L"option");
  option->Selected(true, false);
  EXPECT_TRUE(recorder_.seen.empty());
  // The option is already selected, so nothing changes and nothing is sent, even though a
  // notification is asked for.
  option->Selected(true, true);
  EXPECT_TRUE(recorder_.seen.empty());
  option->Selected(false, true);
  ASSERT_EQ(recorder_.seen.size(), 1u);
  EXPECT_EQ(recorder_.seen[0].type, L"selectchanged");
  EXPECT_FALSE(option->IsSelected());
}

TEST_F(Notifications, ClickNeedsPressAndReleaseOnAnEnabledButton) {
  Click(*manager_, 15, 15);
  ASSERT_EQ(recorder_.seen.size(), 1u);
  EXPECT_EQ(recorder_.seen[0].type, L"click");
  EXPECT_EQ(recorder_.seen[0].sender, L"button");

  recorder_.seen.clear();
  MoveTo(*manager_, 15, 15);
  // Three gestures that must stay silent follow, checked together by one expectation at the end.
  Feed(*manager_, WM_LBUTTONDOWN, 1, MAKELPARAM(15, 15));
  MoveTo(*manager_, 150, 80);  // dragged off before release
  Feed(*manager_, WM_LBUTTONUP, 0, MAKELPARAM(150, 80));
  Feed(*manager_, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));  // a release without a press
  Click(*manager_, 110, 15);                              // disabled
  EXPECT_TRUE(recorder_.seen.empty());

  // The same point now gives a click, so the silence before came from the disabled state and not
  // from a missed position.
  Find<CButtonUI>(*manager_, L"disabled")->SetEnabled(true);
  Click(*manager_, 110, 15);
  ASSERT_EQ(recorder_.seen.size(), 1u);
  EXPECT_EQ(recorder_.seen[0].sender, L"disabled");

  // A double click arrives as press, release, double click, release: two clicks.
  recorder_.seen.clear();
  Click(*manager_, 15, 15);
  Feed(*manager_, WM_LBUTTONDBLCLK, 1, MAKELPARAM(15, 15));
  Feed(*manager_, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
  EXPECT_EQ(recorder_.seen.size(), 2u);
}

TEST_F(Notifications, ReceiversCanBeRemoved) {
  EXPECT_TRUE(manager_->RemoveNotifier(&recorder_));
  // The second removal reports that the receiver is no longer registered.
  EXPECT_FALSE(manager_->RemoveNotifier(&recorder_));
  Click(*manager_, 15, 15);
  EXPECT_TRUE(recorder_.seen.empty());
}

}  // namespace
