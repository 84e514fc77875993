// CControlUI: the base of every windowless control. A control lives in one window's tree,
// owned by its container (the root by the paint manager), and is placed, drawn and fed
// input by the paint manager of that window.
//
// Texts: a text that begins with "#" is looked up in the language table ("#KEY"); the
// control keeps the key and shows the table's text, or the raw text when the lookup fails.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "win32/api.h"

class CPaintManagerUI;

namespace skinui {
struct AccessItem;
struct AccessSettings;
enum class AccessRole;
class Canvas;
struct InputEvent;
struct ControlLook;
struct LayoutSettings;
class LangText;
}  // namespace skinui

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // The class name compared by product code: "ControlUI", "ButtonUI", "OptionUI" ...
  virtual LPCWSTR GetClass() const;

  std::wstring GetName() const;
  void SetName(LPCWSTR name);

  virtual void SetText(LPCWSTR text);
  // The text as shown (the language table's text for a "#KEY" that resolves).
  virtual std::wstring GetText() const;

  // The control's own visibility flag.
  bool IsVisible() const;
  virtual void SetVisible(bool visible = true);
  // Visible, and so is every container above it.
  bool IsShown() const;
  bool IsEnabled() const;
  virtual void SetEnabled(bool enabled = true);

  // Background picture (a file of the skin), drawn over the background colour.
  void SetBkImage(LPCWSTR file);
  std::wstring GetBkImage() const;

  // Lays this control's subtree out again and repaints it.
  void NeedUpdate();
  // Repaints the control's area.
  void Invalidate();

  // The rectangle in client coordinates from the latest layout.
  RECT GetPos() const;
  CControlUI* GetParent() const { return parent_; }
  CPaintManagerUI* GetManager() const { return manager_; }

  // ---- Used by the skin reader, the paint manager and containers. ----

  // Applies one skin attribute; false when this control does not know the name or the
  // value is malformed.
  virtual bool ApplyAttribute(std::string_view name, std::string_view value);
  virtual void Attach(CPaintManagerUI* manager, CControlUI* parent);
  virtual void Place(const RECT& rect);
  // The deepest visible control under the point, this one included; null when outside.
  virtual CControlUI* ControlAt(POINT point);
  virtual CControlUI* ControlNamed(std::wstring_view name);
  virtual void Draw(skinui::Canvas& canvas);
  virtual void OnInput(skinui::InputEvent& event);
  // Whether the control can have the keyboard focus now (by a click, Tab or a screen reader).
  virtual bool TakesFocus() const;
  // What Space, Enter, Esc or a screen reader's default action does to the control: a click
  // of an enabled button. False when nothing happened.
  virtual bool DoDefaultAction();
  // Children in document order (none for a plain control).
  virtual size_t ChildCount() const;
  virtual CControlUI* ChildAt(size_t index) const;

  // Keyboard and screen-reader settings from the skin.
  const skinui::AccessSettings& Access() const { return *access_; }
  // The role a screen reader is told; none for controls it is not told of (layouts, plain
  // controls).
  virtual std::optional<skinui::AccessRole> AccessibleRole() const;
  // Fills what a screen reader is told of the control (role, name, state, place ...).
  virtual void Describe(skinui::AccessItem& item) const;

  const skinui::LayoutSettings& Layout() const { return *layout_; }

 protected:
  // Drawing steps, in order: background fill, background picture, state picture, text, border.
  virtual void DrawFill(skinui::Canvas& canvas);
  virtual void DrawPicture(skinui::Canvas& canvas);
  virtual void DrawStatePicture(skinui::Canvas& canvas);
  virtual void DrawContent(skinui::Canvas& canvas);
  virtual void DrawFrame(skinui::Canvas& canvas);

  // Called when the shown text may have changed (set, or the language changed).
  virtual void OnTextChanged();
  const skinui::LangText& Text() const { return *text_; }
  skinui::LangText& Text() { return *text_; }
  const skinui::ControlLook& Look() const { return *look_; }
  RECT rect_{};

 private:
  CPaintManagerUI* manager_ = nullptr;
  CControlUI* parent_ = nullptr;
  std::wstring name_;
  bool visible_ = true;
  bool enabled_ = true;
  std::unique_ptr<skinui::LayoutSettings> layout_;
  std::unique_ptr<skinui::ControlLook> look_;
  std::unique_ptr<skinui::LangText> text_;
  std::unique_ptr<skinui::AccessSettings> access_;
};
