// The one-line edit: typing, caret movement, selection, clipboard, hint, focus.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "skin_fixture.h"

namespace {

// Drives the edit by feeding window messages to a paint manager that has a made-up window handle.
// A FakeHost registered under that handle receives what the manager asks of its window and
// supplies the clipboard. SetUp builds the skin and clicks into the edit, so each test starts with
// the focus there.
const char kSkin[] = R"(<window size="300,60" min-size="200,40" transparent="true"><container>
  <edit name="edit" at="10,10" size="200,30" font="0" color="#FF000000" hint="type here" hint-color="#FFFF0000"/>
  <button name="button" at="220,10" size="60,30"/>
</container></window>)";

constexpr UINT kLeft = 0x25, kHome = 0x24, kEnd = 0x23, kDelete = 0x2E, kShift = 0x10;

class Edit : public testing::Test {
 protected:
  void SetUp() override {
    SkinFixture().File("skin.xml", kSkin).Register();
    manager_ = std::make_unique<CPaintManagerUI>();
    manager_->Init(window_);
    ASSERT_TRUE(manager_->AttachDialog(CDialogBuilder().Create(L"skin.xml", nullptr, manager_.get())));
    edit_ = Find<CEditUI>(*manager_, L"edit");
    // (20,20) lies inside the edit, which covers 10 to 210 by 10 to 40.
    Click(*manager_, 20, 20);  // focus
  }
  void Key(UINT vk) {
    Feed(*manager_, WM_KEYDOWN, vk);
    Feed(*manager_, WM_KEYUP, vk);
  }
  // Shift stays down around the whole key press, which makes an arrow extend the selection.
  void ShiftKey(UINT vk) {
    Feed(*manager_, WM_KEYDOWN, kShift);
    Key(vk);
    Feed(*manager_, WM_KEYUP, kShift);
  }

  HWND window_ = reinterpret_cast<HWND>(0x5151);
  // Declared before manager_, so it is registered before Init runs and is destroyed after the
  // manager.
  FakeHost host_{window_};
  std::unique_ptr<CPaintManagerUI> manager_;
  CEditUI* edit_ = nullptr;
};

TEST_F(Edit, AppliesTheWindowSettingsThroughTheHost) {
  EXPECT_EQ(host_.resized.cx, 300);
  EXPECT_EQ(host_.resized.cy, 60);
  EXPECT_EQ(host_.minimum.cx, 200);
  EXPECT_TRUE(host_.transparent);
  Feed(*manager_, WM_PAINT);
  EXPECT_EQ(host_.presented.cx, 300);
}

TEST_F(Edit, TypesMovesAndDeletes) {
  Type(*manager_, L"D:\\Aps");
  EXPECT_EQ(edit_->GetText(), L"D:\\Aps");
  Key(kLeft);
  // The caret stands before the "s", so "D:\Ap" and "s" close around the new letter.
  Type(*manager_, L"p");
  EXPECT_EQ(edit_->GetText(), L"D:\\Apps");
  Key(kHome);
  Key(kDelete);
  Key(kEnd);
  // Home and Delete took the "D" and End moved behind the "s"; the backspace removes that "s",
  // leaving five characters and the caret at 5.
  Type(*manager_, L"\b\x7F\t");  // backspace; DEL and tab are not inserted
  EXPECT_EQ(edit_->GetText(), L":\\App");
  EXPECT_EQ(edit_->GetSelStart(), 5);
}

TEST_F(Edit, SelectsAndReplacesAndUsesTheClipboard) {
  edit_->SetText(L"C:\\Program Files\\");
  EXPECT_EQ(edit_->GetSelEnd(), 17);  // the caret goes to the end
  ShiftKey(kLeft);
  ShiftKey(kLeft);
  // The start is the lower end even though the selection grew backwards from 17.
  EXPECT_EQ(edit_->GetSelStart(), 15);
  EXPECT_EQ(edit_->GetSelEnd(), 17);
  Type(*manager_, L"\x03");  // Ctrl+C
  EXPECT_EQ(host_.clipboard, L"s\\");
  Type(*manager_, L"X");
  EXPECT_EQ(edit_->GetText(), L"C:\\Program FileX");

  Type(*manager_, L"\x01");  // Ctrl+A
  host_.clipboard = L"E:\\Games\r\n";
  Type(*manager_, L"\x16");  // Ctrl+V: line breaks are dropped
  EXPECT_EQ(edit_->GetText(), L"E:\\Games");

  // The end is exclusive: 0 to 3 covers the drive, colon and backslash.
  edit_->SetSel(0, 3);
  Type(*manager_, L"\x18");  // Ctrl+X
  EXPECT_EQ(host_.clipboard, L"E:\\");
  EXPECT_EQ(edit_->GetText(), L"Games");
}

TEST_F(Edit, ShowsTheHintOnlyWhileEmptyAndTypesOnlyWithFocus) {
  // Saving a snapshot makes the manager draw its canvas; the file itself is not wanted. Pure red
  // occurs in this skin as the hint colour alone, and the alpha limit skips faint edge pixels.
  auto hintPixels = [&] {
    manager_->SaveSnapshot(L"/dev/null");
    int red = 0;
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 210; ++x)
        if (skinui::Argb p = manager_->State().canvas.At(x, y); (p & 0xFFFFFF) == 0xFF0000 && (p >> 24) > 0x40) ++red;
    return red;
  };
  EXPECT_GT(hintPixels(), 20);
  Type(*manager_, L"a");
  EXPECT_EQ(hintPixels(), 0);

  Click(*manager_, 250, 20);  // the button takes the focus away
  Type(*manager_, L"b");
  EXPECT_EQ(edit_->GetText(), L"a");
}

}  // namespace
