/*
 * Shows wrapped plain text in a scrolling view. Place breaks the text into lines and sets up the
 * bar, OnInput moves the bar's position, and DrawContent paints the lines which that position
 * brings into view. A new text just marks the lines stale and asks for an update; they are rebuilt
 * in Place, which DrawContent calls itself if the shown text no longer matches them.
 */
#include "skinui/rich_edit.h"

#include "access/access_item.h"
#include "controls/lang_text.h"
#include "controls/rich_edit_state.h"
#include "controls/text_look.h"
#include "input/input_event.h"
#include "manager/manager_state.h"
#include "skinui/paint_manager.h"

namespace {

constexpr int kWheelLines = 3;
constexpr int kWheelDelta = 120;
constexpr int kBarGap = 2;  // between the text and the scroll bar

}  // namespace

CRichEditUI::CRichEditUI() : state_(std::make_unique<skinui::RichEditState>()) {}

CRichEditUI::~CRichEditUI() = default;

LPCWSTR CRichEditUI::GetClass() const { return L"RichEditUI"; }

bool CRichEditUI::ApplyAttribute(std::string_view name, std::string_view value) {
  return state_->Apply(name, value) || CLabelUI::ApplyAttribute(name, value);
}

void CRichEditUI::SetReadOnly(bool readOnly) { state_->readOnly = readOnly; }

bool CRichEditUI::IsReadOnly() const { return state_->readOnly; }

void CRichEditUI::SetScrollPos(int y) {
  GetPos();
  if (state_->bar.SetPosition(y)) Invalidate();
}

int CRichEditUI::GetScrollPos() const {
  GetPos();
  return state_->bar.Position();
}

int CRichEditUI::GetScrollRange() const {
  GetPos();
  return state_->bar.Range();
}

// A read-only edit takes the focus even when disabled, so that it can still be scrolled with the
// keys.
bool CRichEditUI::TakesFocus() const { return state_->readOnly || IsEnabled(); }

std::optional<skinui::AccessRole> CRichEditUI::AccessibleRole() const { return skinui::AccessRole::EditableText; }

void CRichEditUI::Describe(skinui::AccessItem& item) const {
  CLabelUI::Describe(item);
  item.readOnly = state_->readOnly;
  if (state_->readOnly) item.unavailable = false;  // it can still be read and scrolled
  item.value = Text().Shown();
}

// The line and page steps are in pixels. Targets may overshoot, since SetPosition clamps them, and
// a scroll key counts as handled even when nothing moves, such as Up at the top.
bool CRichEditUI::ScrollByKey(UINT key, int line, int page) {
  int to = state_->bar.Position();
  switch (key) {
    case skinui::vk::kUp: to -= line; break;
    case skinui::vk::kDown: to += line; break;
    case skinui::vk::kPageUp: to -= page; break;
    case skinui::vk::kPageDown: to += page; break;
    case skinui::vk::kHome: to = 0; break;
    case skinui::vk::kEnd: to = state_->bar.Range(); break;
    default: return false;
  }
  if (state_->bar.SetPosition(to)) Invalidate();
  return true;
}

void CRichEditUI::OnTextChanged() {
  // Place never asks for a negative width, so -1 forces the lines to be broken again.
  state_->wrapWidth = -1;
  state_->bar.SetPosition(0);
  NeedUpdate();
}

void CRichEditUI::Place(const RECT& rect) {
  CControlUI::Place(rect);
  if (!GetManager()) return;
  skinui::ManagerState& manager = GetManager()->State();
  skinui::RichEditState& s = *state_;
  skinui::FontFace& face = manager.Font(TextLookOf().font);
  const std::wstring& shown = Text().Shown();
  RECT view{rect.left + s.inset.left, rect.top + s.inset.top, rect.right - s.inset.right, rect.bottom - s.inset.bottom};
  int viewHeight = std::max<LONG>(0, view.bottom - view.top);
  // Breaks the text again only if the width or the text differs from last time. The lines hold
  // offsets into s.text, so the two must be replaced together.
  auto breakFor = [&](int width) {
    if (width == s.wrapWidth && shown == s.source) return;
    s.source = shown;
    s.text = skinui::CodePoints(shown);
    s.lines = skinui::BreakLines(face, s.text, width, s.multiline);
    s.wrapWidth = width;
  };
  int width = std::max<LONG>(0, view.right - view.left);
  // The full width is tried first, and room for the bar is taken only if the text then proves too
  // tall.
  breakFor(width);
  int content = int(s.lines.size()) * face.LineHeight();
  int barWidth = manager.skin.scrollbar.width;
  RECT track{rect.right - barWidth - 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (s.vscroll && content > viewHeight) {
    // For a control spanning 0 to 210 with a right inset of 10 and a bar 10 wide, the track starts
    // at 199 and the text's right edge moves from 200 to 197.
    breakFor(std::max<int>(0, std::min<LONG>(view.right, track.left - kBarGap) - view.left));
    content = int(s.lines.size()) * face.LineHeight();
  }
  // Without vscroll the content is given as 0, which makes the range 0 and holds the position at
  // the top.
  s.bar.Configure(track, s.vscroll ? content : 0, viewHeight);
}

void CRichEditUI::OnInput(skinui::InputEvent& event) {
  if (!GetManager()) return;
  int lineHeight = GetManager()->State().Font(TextLookOf().font).LineHeight();
  RECT view{rect_.left + state_->inset.left, rect_.top + state_->inset.top, rect_.right - state_->inset.right,
            rect_.bottom - state_->inset.bottom};
  // A page is the view less one line, so one line stays in sight as context: 84 pixels for a view
  // of 100 and lines of 16. It is never less than a line.
  const int page = std::max<LONG>(lineHeight, view.bottom - view.top - lineHeight);
  if (event.kind == skinui::InputEvent::Kind::KeyDown) {
    event.handled = ScrollByKey(event.key, lineHeight, page);
    return;
  }
  bool changed = false;
  if (event.kind == skinui::InputEvent::Kind::Wheel) {
    // A wheel value of 120 moves three lines up, 48 pixels with lines of 16. Multiplying before
    // dividing keeps smaller steps: 30 still moves 12 pixels.
    changed = state_->bar.SetPosition(state_->bar.Position() - event.wheel * kWheelLines * lineHeight / kWheelDelta);
  } else {
    int before = state_->bar.Position();
    changed = state_->bar.OnInput(event, page) ||
              before != state_->bar.Position();
  }
  // A mouse move repaints even if the bar did not claim it, because the thumb's hot state may have
  // changed without the return value telling.
  if (changed || event.kind == skinui::InputEvent::Kind::MouseMove) Invalidate();
}

void CRichEditUI::DrawContent(skinui::Canvas& canvas) {
  if (!GetManager()) return;
  // A language change can alter the shown text without a call to OnTextChanged, so the lines are
  // checked against it before drawing.
  if (state_->source != Text().Shown()) Place(rect_);
  skinui::ManagerState& manager = GetManager()->State();
  skinui::TextStyle style = CurrentTextStyle();
  skinui::FontFace& face = *style.face;
  const RECT& in = state_->inset;
  RECT view{rect_.left + in.left, rect_.top + in.top, rect_.right - in.right, rect_.bottom - in.bottom};
  {
    // The block ends the clip before the bar is drawn, as the track may lie outside the text view.
    skinui::ClipScope clip(canvas, view);
    int lineHeight = face.LineHeight();
    int first = state_->bar.Position() / std::max(1, lineHeight);
    for (size_t i = size_t(first); i < state_->lines.size(); ++i) {
      int top = view.top + int(i) * lineHeight - state_->bar.Position();
      if (top >= view.bottom) break;
      const skinui::TextLine& line = state_->lines[i];
      float x = float(view.left);
      if (style.halign == skinui::HAlign::Center) x += (float(view.right - view.left) - line.width) / 2;
      if (style.halign == skinui::HAlign::Right) x = float(view.right) - line.width;
      skinui::DrawLine(canvas, face, std::u32string_view(state_->text).substr(line.begin, line.end - line.begin), x,
                       top + face.Ascent(), style.color);
    }
  }
  state_->bar.Draw(canvas, *GetManager(), manager.skin.scrollbar);
}
