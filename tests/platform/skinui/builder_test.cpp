// Reading skins: window settings, what is left out and reported, the builder callback.
#include <gtest/gtest.h>

#include "skin_fixture.h"

namespace {

// Feeds small XML skins to the dialog builder and checks the control tree, the window settings and
// the list of problems that come out. SkinFixture registers the files under names,
// CDialogBuilder::Create reads one of them, and the root it returns is attached to the manager
// before controls are looked up by name. A callback may supply controls for elements the builder
// does not know.
const char kSkin[] = R"(<window size="480,360" caption="0,0,0,51" min-size="400,300" transparent="true" shadow="true">
  <font id="0" face="微软雅黑" size="13"/>
  <font id="2" face="微软雅黑" size="16" underline="true"/>
  <font face="no id" size="10"/>
  <column name="root">
    <label name="a" text="x" colour="#FFFFFFFF"/>
    <button name="b" width="wide"/>
    <widget name="custom"/>
    <gadget name="unknown"/>
    <label name="parent"><label name="child"/></label>
  </column>
</window>)";

class Widgets : public IDialogBuilderCallback {
 public:
  // Reached for unknown element names alone: this skin asks for "widget" and "gadget", while
  // label, button and column never arrive. A nullptr answer turns the element into a reported
  // problem.
  CControlUI* CreateControl(LPCWSTR className) override {
    asked.push_back(className);
    return std::wstring(className) == L"widget" ? new CLabelUI : nullptr;
  }
  std::vector<std::wstring> asked;
};

TEST(Builder, ReadsWindowSettingsAndReportsWhatItLeavesOut) {
  SkinFixture().File("skin.xml", kSkin).File("broken.xml", "<window><column>").File("other.xml", "<skin/>").Register();
  CPaintManagerUI manager;
  manager.Init(nullptr);
  Widgets widgets;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"skin.xml", &widgets, &manager);
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(manager.AttachDialog(root));
  EXPECT_EQ(manager.GetInitSize().cx, 480);
  EXPECT_EQ(manager.GetInitSize().cy, 360);
  EXPECT_EQ(manager.GetClientSize().cy, 360);
  EXPECT_EQ(manager.GetCaptionRect().bottom, 51);
  EXPECT_EQ(manager.GetMinInfo().cx, 400);
  EXPECT_TRUE(manager.State().FontSpecOf(2).underline);
  EXPECT_EQ(manager.State().FontSpecOf(5).size, 13);  // an unknown index falls back to font 0

  EXPECT_EQ(widgets.asked, (std::vector<std::wstring>{L"widget", L"gadget"}));
  // The label made by the callback still gets its attributes from the XML, so its name finds it.
  EXPECT_NE(manager.FindControl(L"custom"), nullptr);
  EXPECT_EQ(manager.FindControl(L"unknown"), nullptr);
  // A label cannot hold controls, so the nested one is dropped, and the problem names the parent.
  EXPECT_EQ(manager.FindControl(L"child"), nullptr);
  // The unreadable width costs the button that one attribute, not its place in the tree.
  EXPECT_EQ(std::wstring(manager.FindControl(L"b")->GetClass()), L"ButtonUI");

  const std::vector<std::wstring> expected = {
      L"<window> shadow",     L"<font> without id",          L"<label> colour=\"#FFFFFFFF\"",
      L"<button> width=\"wide\"", L"unknown element <gadget>", L"<label> holds no controls",
  };
  // The comparison includes the order: window and font problems first, then the controls as they
  // stand in the skin.
  EXPECT_EQ(builder.Problems(), expected);

  EXPECT_EQ(builder.Create(L"broken.xml", nullptr, &manager), nullptr);
  EXPECT_EQ(builder.Create(L"other.xml", nullptr, &manager), nullptr);
  EXPECT_EQ(builder.Create(L"missing.xml", nullptr, &manager), nullptr);
  // Six problems stood here before and three more builds failed, yet one is left: a Create does
  // not add to the previous list.
  EXPECT_EQ(builder.Problems().size(), 1u);
}

TEST(Builder, NamesEveryControlClass) {
  SkinFixture()
      .File("all.xml", R"(<window><container name="container">
        <control name="control"/><label name="label"/><text name="text"/><button name="button"/>
        <option name="option"/><progress name="progress"/><edit name="edit"/><richedit name="richedit"/>
        <column name="column"/><row name="row"/></container></window>)")
      .Register();
  auto manager = BuildSkin(L"all.xml");
  const std::pair<const wchar_t*, const wchar_t*> classes[] = {
      {L"container", L"ContainerUI"}, {L"control", L"ControlUI"},   {L"label", L"LabelUI"},
      {L"text", L"TextUI"},           {L"button", L"ButtonUI"},     {L"option", L"OptionUI"},
      {L"progress", L"ProgressUI"},   {L"edit", L"EditUI"},         {L"richedit", L"RichEditUI"},
      {L"column", L"VerticalLayoutUI"}, {L"row", L"HorizontalLayoutUI"},
  };
  // GetClass is wrapped in a wstring so that the text is compared, not two pointers.
  for (const auto& [name, cls] : classes) EXPECT_EQ(std::wstring(manager->FindControl(name)->GetClass()), cls);
}

}  // namespace
