// The window by keyboard alone: Tab and Shift+Tab through the controls that can take the
// focus in tab order, Space (press on key-down, click on key-up), Enter on the focused or the
// default button, Esc on the cancel button; the focus moving on when its control goes; what
// screen readers are told on the way; and the focus mark, which only Tab brings.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "access/access_tree.h"
#include "fake_host.h"
#include "skin_fixture.h"
#include "temp_machine.h"

namespace {

// Two pages, as a wizard has them: on the first, tree order is not reading order (the close
// button comes first in the tree, "next" before "back") and tab-order puts it right.
const char kSkin[] = R"(<window size="300,200">
  <focus color="#FFFF0000" width="2" inset="1"/>
  <container>
    <column name="first">
      <button name="close" at="270,0" size="20,20" cancel="true" tab-order="2" accessible-name="Shut"/>
      <button name="next" at="200,150" size="80,30" text="Next" default="true" tab-order="1"/>
      <button name="back" at="100,150" size="80,30" text="Back"/>
      <option name="box" at="10,100" size="80,20" text="Agree"/>
      <button name="off" at="10,10" size="50,20" text="Off" enabled="false"/>
      <label name="words" at="10,40" size="50,20" text="Hello"/>
      <label name="picture" at="60,40" size="20,20" accessible="false"/>
      <edit name="edit" at="100,40" size="100,24" hint="Folder"/>
    </column>
    <column name="second" visible="false">
      <richedit name="view" at="10,10" size="200,40" readonly="true" enabled="false" vscroll="true" font="0"/>
      <button name="ok" at="10,150" size="80,30" text="OK" default="true"/>
      <progress name="bar" at="100,150" size="100,10" value="42" accessible-name="Progress"/>
    </column>
  </container>
</window>)";

constexpr UINT kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kEscape = 0x1B, kSpace = 0x20, kDown = 0x28,
               kEnd = 0x23;

class Recorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override { seen.push_back(msg.type + L":" + msg.sender->GetName()); }
  std::vector<std::wstring> seen;
};

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("skin.xml", kSkin).Register();
    Reset();
  }
  // A fresh window, nothing focused, nothing recorded.
  void Reset() {
    recorder_.seen.clear();
    host_.events.clear();
    manager_ = std::make_unique<CPaintManagerUI>();
    manager_->Init(window_);
    ASSERT_TRUE(manager_->AttachDialog(CDialogBuilder().Create(L"skin.xml", nullptr, manager_.get())));
    manager_->AddNotifier(&recorder_);
  }

  void Down(UINT vk) { Feed(*manager_, WM_KEYDOWN, vk, 1); }
  void Up(UINT vk) { Feed(*manager_, WM_KEYUP, vk, 1); }
  // Keys written as words: "tab", "shift+tab", "space", "space-down", "space-up", "enter",
  // "esc".
  void Keys(const std::string& keys) {
    std::istringstream words(keys);
    for (std::string key; words >> key;) {
      if (key == "tab") Down(kTab), Up(kTab);
      else if (key == "shift+tab") Down(kShift), Down(kTab), Up(kTab), Up(kShift);
      else if (key == "space") Down(kSpace), Up(kSpace);
      else if (key == "space-down") Down(kSpace);
      else if (key == "space-up") Up(kSpace);
      else if (key == "enter") Down(kReturn), Up(kReturn);
      else if (key == "esc") Down(kEscape), Up(kEscape);
      else FAIL() << key;
    }
  }
  std::wstring Focused() const {
    CControlUI* focused = manager_->State().focused;
    return focused ? focused->GetName() : L"";
  }
  std::vector<std::wstring> Clicks() const {
    std::vector<std::wstring> clicks;
    for (const auto& s : recorder_.seen)
      if (s.rfind(L"click:", 0) == 0) clicks.push_back(s.substr(6));
    return clicks;
  }
  int Child(const wchar_t* name) { return skinui::AccessTree::ChildOf(*manager_->FindControl(name)); }
  void ShowSecondPage() {
    manager_->FindControl(L"first")->SetVisible(false);
    manager_->FindControl(L"second")->SetVisible(true);
  }

  HWND window_ = reinterpret_cast<HWND>(0x5353);
  FakeHost host_{window_};
  std::unique_ptr<CPaintManagerUI> manager_;
  Recorder recorder_;
};

TEST_F(Keyboard, KeysMoveTheFocusAndPressButtons) {
  struct Case {
    const char* keys;
    const wchar_t* focused;
    std::vector<std::wstring> clicks;
  } cases[] = {
      // Tab order: order 0 in tree order (the disabled button and the label left out), then
      // "next" (1), then "close" (2), then around.
      {"tab", L"back", {}},
      {"tab tab tab", L"edit", {}},
      {"tab tab tab tab tab", L"close", {}},
      {"tab tab tab tab tab tab", L"back", {}},
      {"shift+tab", L"close", {}},
      {"shift+tab shift+tab shift+tab", L"edit", {}},
      {"tab shift+tab", L"close", {}},
      // Space: a click only when the key comes up, on the control that has the focus.
      {"tab tab space-down", L"box", {}},
      {"tab tab space-down space-up", L"box", {L"box"}},
      {"tab space", L"back", {L"back"}},
      // Enter: the focused button, else (nothing focused, or the edit) the default button.
      {"tab enter", L"back", {L"back"}},
      {"enter", L"", {L"next"}},
      {"tab tab tab enter", L"edit", {L"next"}},
      {"tab tab tab space", L"edit", {}},
      // Esc: the cancel button, wherever the focus is.
      {"esc", L"", {L"close"}},
      {"tab tab esc", L"box", {L"close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Reset();
    Keys(c.keys);
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_EQ(Clicks(), c.clicks);
  }
}

TEST_F(Keyboard, SpaceTogglesTheFocusedBoxAsAClickDoes) {
  auto* box = Find<COptionUI>(*manager_, L"box");
  Keys("tab tab space");
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(recorder_.seen, (std::vector<std::wstring>{L"click:box", L"selectchanged:box"}));
  Keys("space");
  EXPECT_FALSE(box->IsSelected());
  // A press the focus left before the key came up clicks nothing.
  Keys("space-down tab space-up");
  EXPECT_FALSE(box->IsSelected());
  EXPECT_EQ(Focused(), L"edit");
}

TEST_F(Keyboard, AutoRepeatedEnterPressesOnce) {
  Keys("tab");
  Down(kReturn);
  Feed(*manager_, WM_KEYDOWN, kReturn, (LPARAM(1) << 30) | 1);
  Up(kReturn);
  EXPECT_EQ(Clicks(), (std::vector<std::wstring>{L"back"}));
}

TEST_F(Keyboard, EscIsRefusedWhileTheCancelButtonIsDisabledAndEnterWhileTheDefaultIs) {
  manager_->FindControl(L"close")->SetEnabled(false);
  manager_->FindControl(L"next")->SetEnabled(false);
  Keys("esc enter");
  EXPECT_TRUE(Clicks().empty());
  // A disabled default is not passed over for another.
  ShowSecondPage();
  manager_->FindControl(L"ok")->SetEnabled(false);
  Keys("enter");
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(Keyboard, TheFocusMovesOnWhenItsControlGoes) {
  struct Case {
    const char* keys;  // to the control that goes
    const char* change;
    const wchar_t* focused;
  } cases[] = {
      {"tab", "hide", L"box"},
      {"tab", "disable", L"box"},
      {"tab tab tab tab tab", "hide", L"back"},  // close: around the end
      {"tab", "hide page", L"view"},             // into the next page's first control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.change);
    Reset();
    Keys(c.keys);
    CControlUI* going = manager_->State().focused;
    ASSERT_NE(going, nullptr);
    if (std::string(c.change) == "hide") going->SetVisible(false);
    if (std::string(c.change) == "disable") going->SetEnabled(false);
    if (std::string(c.change) == "hide page") ShowSecondPage();
    host_.events.clear();
    Feed(*manager_, WM_PAINT);
    EXPECT_EQ(Focused(), c.focused);
    EXPECT_EQ(host_.events, (std::vector<std::pair<skinui::AccessEvent, int>>{
                                {skinui::AccessEvent::Focus, Child(c.focused)}}));
  }
}

TEST_F(Keyboard, TheReadOnlyViewTakesTheFocusAndScrollsByKeys) {
  auto* view = Find<CRichEditUI>(*manager_, L"view");
  view->SetText(std::wstring(40, L'x').append(L"\n").append(L"line\nline\nline\nline\nline\nline\nline").c_str());
  ShowSecondPage();
  Keys("tab");
  EXPECT_EQ(Focused(), L"view");
  ASSERT_GT(view->GetScrollRange(), 0);
  Down(kDown);
  EXPECT_GT(view->GetScrollPos(), 0);
  Down(kEnd);
  EXPECT_EQ(view->GetScrollPos(), view->GetScrollRange());
  Keys("tab tab");  // the progress bar takes no focus
  EXPECT_EQ(Focused(), L"view");
}

TEST_F(Keyboard, ScreenReadersAreToldOfEveryControlWithRoleNameAndState) {
  using skinui::AccessRole;
  Keys("tab tab");
  Find<COptionUI>(*manager_, L"box")->Selected(true, false);
  struct Case {
    const wchar_t* control;
    AccessRole role;
    const wchar_t* name;
    const wchar_t* value;
    // f focusable, F focused, c checked, u unavailable, i invisible, d default, r read-only
    const char* state;
  } cases[] = {
      {L"close", AccessRole::PushButton, L"Shut", L"", "f"},
      {L"next", AccessRole::PushButton, L"Next", L"", "fd"},
      {L"back", AccessRole::PushButton, L"Back", L"", "f"},
      {L"box", AccessRole::CheckButton, L"Agree", L"", "fFc"},
      {L"off", AccessRole::PushButton, L"Off", L"", "u"},
      {L"words", AccessRole::StaticText, L"Hello", L"", ""},
      {L"edit", AccessRole::EditableText, L"Folder", L"", "f"},
      {L"view", AccessRole::EditableText, L"", L"", "ir"},
      {L"ok", AccessRole::PushButton, L"OK", L"", "id"},
      {L"bar", AccessRole::ProgressBar, L"Progress", L"42%", "i"},
  };
  const skinui::AccessTree& tree = *manager_->State().access;
  EXPECT_EQ(tree.Count(), int(std::size(cases)));  // neither layouts nor the picture
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    int child = Child(c.control);
    ASSERT_GT(child, 0);
    std::optional<skinui::AccessItem> item = tree.Item(child);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->role, c.role);
    EXPECT_EQ(item->name, c.name);
    EXPECT_EQ(item->value, c.value);
    std::string state;
    for (auto [flag, letter] : {std::pair{item->focusable, 'f'}, {item->focused, 'F'}, {item->checked, 'c'},
                                {item->unavailable, 'u'}, {item->invisible, 'i'}, {item->isDefault, 'd'},
                                {item->readOnly, 'r'}})
      if (flag) state += letter;
    EXPECT_EQ(state, c.state);
    if (!item->invisible) {
      const RECT pos = manager_->FindControl(c.control)->GetPos();
      EXPECT_TRUE(std::memcmp(&item->location, &pos, sizeof pos) == 0);
    }
  }
  EXPECT_EQ(tree.Focused(), Child(L"box"));
  EXPECT_EQ(tree.At(POINT{20, 110}), Child(L"box"));
  EXPECT_EQ(tree.At(POINT{65, 45}), 0);  // the picture is not told of
}

TEST_F(Keyboard, ScreenReadersAreToldOfChanges) {
  using Event = skinui::AccessEvent;
  using Events = std::vector<std::pair<Event, int>>;
  Keys("tab");
  EXPECT_EQ(host_.events, (Events{{Event::Focus, Child(L"back")}}));
  host_.events.clear();
  Keys("tab space");
  EXPECT_EQ(host_.events, (Events{{Event::Focus, Child(L"box")}, {Event::StateChange, Child(L"box")}}));
  host_.events.clear();
  Find<CProgressUI>(*manager_, L"bar")->SetValue(50);
  manager_->FindControl(L"words")->SetText(L"Bye");
  manager_->FindControl(L"off")->SetEnabled(true);
  EXPECT_EQ(host_.events, (Events{{Event::ValueChange, Child(L"bar")},
                                  {Event::NameChange, Child(L"words")},
                                  {Event::StateChange, Child(L"off")}}));
  host_.events.clear();
  ShowSecondPage();
  Events expected;
  for (const wchar_t* name : {L"close", L"next", L"back", L"box", L"off", L"words", L"edit"})
    expected.emplace_back(Event::Hide, Child(name));
  for (const wchar_t* name : {L"view", L"ok", L"bar"}) expected.emplace_back(Event::Show, Child(name));
  EXPECT_EQ(host_.events, expected);
}

TEST_F(Keyboard, DefaultActionsPressLikeAClick) {
  TempMachine machine;  // which the action's registered message is registered with
  // Without a window the action runs at once; with one it comes as a posted message.
  auto windowless = BuildSkin(L"skin.xml");
  Recorder seen;
  windowless->AddNotifier(&seen);
  skinui::AccessTree& tree = *windowless->State().access;
  const int box = skinui::AccessTree::ChildOf(*windowless->FindControl(L"box"));
  const int off = skinui::AccessTree::ChildOf(*windowless->FindControl(L"off"));
  const int words = skinui::AccessTree::ChildOf(*windowless->FindControl(L"words"));
  EXPECT_TRUE(tree.DoDefaultAction(box));
  EXPECT_FALSE(tree.DoDefaultAction(off));
  EXPECT_FALSE(tree.DoDefaultAction(words));
  EXPECT_EQ(seen.seen, (std::vector<std::wstring>{L"click:box", L"selectchanged:box"}));
  EXPECT_EQ(tree.Item(box)->defaultAction, L"Uncheck");

  Feed(*manager_, skinui::DefaultActionMessage(), WPARAM(Child(L"next")));
  EXPECT_EQ(Clicks(), (std::vector<std::wstring>{L"next"}));
  EXPECT_EQ(Feed(*manager_, WM_GETOBJECT, 0, LPARAM(-4)), 1);
  EXPECT_EQ(host_.served, manager_->State().access);
  // The tree outlives its manager and then finds nothing.
  std::shared_ptr<skinui::AccessTree> kept = windowless->State().access;
  windowless.reset();
  EXPECT_EQ(kept->Count(), 0);
  EXPECT_FALSE(kept->Item(box));
}

// The mark only shows once Tab moved the focus: before, a focused control (clicked) looks as
// it always did; after, exactly the mark's place differs.
TEST_F(Keyboard, TheFocusMarkShowsOnlyAfterTab) {
  auto picture = [&] {
    Feed(*manager_, WM_PAINT);
    const skinui::Canvas& c = manager_->State().canvas;
    return std::vector<skinui::Argb>(c.Pixels(), c.Pixels() + size_t(c.Width()) * size_t(c.Height()));
  };
  const auto untouched = picture();
  Click(*manager_, 140, 165);  // focuses "back"
  MoveTo(*manager_, 5, 195);
  ASSERT_EQ(Focused(), L"back");
  EXPECT_EQ(picture(), untouched);

  Keys("shift+tab tab");
  ASSERT_EQ(Focused(), L"back");
  const auto marked = picture();
  const RECT mark{101, 151, 179, 179};
  int differing = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      if (marked[size_t(y) * 300 + size_t(x)] == untouched[size_t(y) * 300 + size_t(x)]) continue;
      ++differing;
      if (!skinui::Contains(mark, POINT{x, y})) ++outside;
    }
  EXPECT_GT(differing, 2 * (78 + 28));
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(marked[size_t(151) * 300 + 140], 0xFFFF0000u);
  // The mark follows the focus and leaves nothing behind.
  Keys("tab");
  const auto moved = picture();
  EXPECT_NE(moved[size_t(151) * 300 + 140], 0xFFFF0000u);
  EXPECT_EQ(moved[size_t(101) * 300 + 50], 0xFFFF0000u);  // around "box"
}

}  // namespace
