/*
 * A one-line text field: EditBuffer holds the text, caret and selection in code points, while the
 * control turns input into calls on it and draws the result. IndexAt and DrawContent use the same
 * CaretOffsets and scroll_, so a click lands on the text as it was last drawn. Edits from the
 * keyboard and clipboard go through TextEdited, which repaints, tells screen readers and sends
 * "textchanged"; SetText tells screen readers but sends no notification. DrawContent is where
 * scroll_ is brought in line with the caret.
 */
#include "skinui/edit.h"

#include <algorithm>
#include <cmath>

#include "access/access_item.h"
#include "access/access_settings.h"
#include "access/access_tree.h"
#include "controls/edit_buffer.h"
#include "controls/lang_text.h"
#include "controls/text_look.h"
#include "input/input_event.h"
#include "manager/host_link.h"
#include "manager/manager_state.h"
#include "skin/attribute_values.h"
#include "skinui/paint_manager.h"
#include "text/text_layout.h"

namespace {

constexpr skinui::Argb kSelectionColor = 0xFF3399FF;
constexpr skinui::Argb kSelectedTextColor = 0xFFFFFFFF;
constexpr skinui::Argb kDefaultHintColor = 0xFFA7A6AA;

// Control characters that keyboard translation makes of Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X.
constexpr UINT kSelectAllChar = 0x01, kCopyChar = 0x03, kPasteChar = 0x16, kCutChar = 0x18, kBackspaceChar = 0x08;

}  // namespace

CEditUI::CEditUI()
    : edit_(std::make_unique<skinui::EditBuffer>()),
      hint_(std::make_unique<skinui::LangText>()),
      hintColor_(kDefaultHintColor) {}

CEditUI::~CEditUI() = default;

LPCWSTR CEditUI::GetClass() const { return L"EditUI"; }

bool CEditUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "hint") {
    hint_->Set(skinui::ParseText(value));
    return true;
  }
  if (name == "hint-color") {
    auto c = skinui::ParseColor(value);
    if (!c) return false;
    hintColor_ = *c;
    return true;
  }
  if (name == "text") {
    // Goes through SetText because the buffer, not the stored LangText, is what is drawn and what
    // GetText returns.
    SetText(skinui::ParseText(value).c_str());
    return true;
  }
  return CLabelUI::ApplyAttribute(name, value);
}

void CEditUI::SetText(LPCWSTR text) {
  CControlUI::SetText(text);
  // The base call has to come first: the buffer is filled from the text it has just stored.
  edit_->SetText(skinui::CodePoints(Text().Shown()));
  scroll_ = 0;
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::ValueChange);
}

std::wstring CEditUI::GetText() const { return skinui::FromCodePoints(edit_->Text()); }

void CEditUI::SetTipValue(LPCWSTR hint) {
  hint_->Set(hint ? hint : L"");
  Invalidate();
}

std::wstring CEditUI::GetTipValue() const { return hint_->Shown(); }

bool CEditUI::TakesFocus() const { return IsEnabled(); }

std::optional<skinui::AccessRole> CEditUI::AccessibleRole() const { return skinui::AccessRole::EditableText; }

void CEditUI::Describe(skinui::AccessItem& item) const {
  CLabelUI::Describe(item);
  // The contents are reported as the value, so without a name from the skin the hint serves as the
  // name instead of the text itself.
  if (Access().name.Shown().empty()) item.name = hint_->Shown();
  item.value = GetText();
}

// A negative start counts as 0 and a negative end as the end of the text, so SetSel(0, -1) selects
// everything.
void CEditUI::SetSel(int start, int end) {
  edit_->Select(size_t(std::max(0, start)), end < 0 ? edit_->Text().size() : size_t(end));
  Invalidate();
}

int CEditUI::GetSelStart() const { return int(edit_->SelectionStart()); }

int CEditUI::GetSelEnd() const { return int(edit_->SelectionEnd()); }

size_t CEditUI::IndexAt(LONG x) const {
  skinui::FontFace& face = GetManager()->State().Font(TextLookOf().font);
  std::vector<float> offsets = skinui::CaretOffsets(face, edit_->Text());
  // With x 130, the text area's left at 100 and scroll_ 20, local is 50; among offsets 0, 45 and
  // 60 index 1 is nearest. The strict comparison keeps the smaller index on a tie.
  float local = float(x - TextRect().left) + scroll_;
  size_t best = 0;
  for (size_t i = 1; i < offsets.size(); ++i)
    if (std::abs(offsets[i] - local) < std::abs(offsets[best] - local)) best = i;
  return best;
}

void CEditUI::TextEdited() {
  Invalidate();
  skinui::AccessTree::Announce(*this, skinui::AccessEvent::ValueChange);
  if (GetManager()) GetManager()->SendNotify(this, L"textchanged");
}

// The result becomes event.handled, so keys the edit has no use for are left unhandled.
bool CEditUI::OnKey(UINT key, bool shift) {
  size_t caret = edit_->Caret();
  switch (key) {
    case skinui::vk::kLeft:
      // Without Shift an arrow first collapses a selection to its edge: with 2 to 5 selected, Left
      // goes to 2 and Right to 5. The test of caret keeps the unsigned index from wrapping below
      // 0.
      edit_->MoveTo(edit_->HasSelection() && !shift ? edit_->SelectionStart() : (caret ? caret - 1 : 0), shift);
      break;
    case skinui::vk::kRight:
      edit_->MoveTo(edit_->HasSelection() && !shift ? edit_->SelectionEnd() : caret + 1, shift);
      break;
    case skinui::vk::kHome:
      edit_->MoveTo(0, shift);
      break;
    case skinui::vk::kEnd:
      edit_->MoveTo(edit_->Text().size(), shift);
      break;
    case skinui::vk::kDelete:
      if (edit_->Erase(false)) TextEdited();
      // Delete counts as handled even when nothing was erased; TextEdited has done its own
      // repaint.
      return true;
    default:
      return false;
  }
  Invalidate();
  return true;
}

void CEditUI::OnChar(UINT ch) {
  // Relies on OnInput having checked that there is a manager.
  skinui::HostLink* host = GetManager()->State().Host();
  switch (ch) {
    case kBackspaceChar:
      if (edit_->Erase(true)) TextEdited();
      return;
    case kSelectAllChar:
      edit_->SelectAll();
      Invalidate();
      return;
    case kCopyChar:
    case kCutChar:
      // Copying or cutting with nothing selected leaves the clipboard as it is.
      if (!edit_->HasSelection()) return;
      if (host) host->SetClipboardText(skinui::FromCodePoints(edit_->SelectedText()));
      if (ch == kCutChar && edit_->Erase(true)) TextEdited();
      return;
    case kPasteChar:
      if (host) edit_->Insert(skinui::CodePoints(host->ClipboardText()));
      TextEdited();
      return;
    default:
      // The remaining control characters, such as Return (0x0D) and Escape (0x1B), are dropped, so
      // typing them adds nothing to the text.
      if (ch < 0x20 || ch == 0x7F) return;
      // ch has to be a whole code point, since it becomes one element of the string.
      edit_->Insert(std::u32string(1, char32_t(ch)));
      TextEdited();
  }
}

void CEditUI::OnInput(skinui::InputEvent& event) {
  using Kind = skinui::InputEvent::Kind;
  if (!IsEnabled() || !GetManager()) return;
  switch (event.kind) {
    case Kind::FocusIn:
    case Kind::FocusOut:
      // A focus change ends a drag, or later mouse moves would go on selecting. FocusIn therefore
      // has to arrive before the ButtonDown of the same click, not after it.
      dragging_ = false;
      Invalidate();
      return;
    case Kind::ButtonDown:
      edit_->MoveTo(IndexAt(event.point.x), event.shift);
      dragging_ = true;
      Invalidate();
      return;
    case Kind::MouseMove:
      if (!dragging_) return;
      // Passing true extends the selection, as Shift does, from where the press put the caret.
      edit_->MoveTo(IndexAt(event.point.x), true);
      Invalidate();
      return;
    case Kind::ButtonUp:
      dragging_ = false;
      return;
    case Kind::DoubleClick:
      edit_->SelectAll();
      Invalidate();
      return;
    case Kind::KeyDown:
      event.handled = OnKey(event.key, event.shift);
      return;
    case Kind::Char:
      OnChar(event.key);
      return;
    default:
      return;
  }
}

void CEditUI::DrawContent(skinui::Canvas& canvas) {
  if (!GetManager()) return;
  skinui::ManagerState& state = GetManager()->State();
  skinui::TextStyle style = CurrentTextStyle();
  skinui::FontFace& face = *style.face;
  RECT area = TextRect();
  int width = std::max<LONG>(1, area.right - area.left);
  // Centres the line's height: for an area from 0 to 30, ascent 12 and descent 4, the baseline is
  // (30 - 16) / 2 + 12 = 19, and the line covers 7 to 23.
  int baseline = area.top + (area.bottom - area.top - face.Ascent() - face.Descent()) / 2 + face.Ascent();
  bool focused = state.focused == this;
  skinui::ClipScope clip(canvas, area);

  const std::u32string& text = edit_->Text();
  std::vector<float> offsets = skinui::CaretOffsets(face, text);
  float caretX = offsets[edit_->Caret()];
  // Scrolls just far enough to keep the caret in view. With width 100 and caretX 250 the range is
  // 151 to 250, so a scroll_ of 0 becomes 151 and the caret stands at 99, the last column. Width
  // is at least 1, which keeps the lower bound from passing the upper one.
  scroll_ = std::clamp(scroll_, std::max(0.0f, caretX - float(width - 1)), caretX);
  float left = float(area.left) - scroll_;
  if (text.empty()) {
    skinui::DrawLine(canvas, face, skinui::CodePoints(hint_->Shown()), left, baseline, hintColor_);
  } else {
    skinui::DrawLine(canvas, face, text, left, baseline, style.color);
  }
  if (edit_->HasSelection()) {
    RECT band{LONG(std::lround(left + offsets[edit_->SelectionStart()])), baseline - face.Ascent(),
              LONG(std::lround(left + offsets[edit_->SelectionEnd()])), baseline + face.Descent()};
    canvas.FillRect(band, kSelectionColor);
    // The whole line is drawn again at the same position and clipped to the band, so selected
    // glyphs stay exactly over the first ones and change only in colour.
    skinui::ClipScope selected(canvas, band);
    skinui::DrawLine(canvas, face, text, left, baseline, kSelectedTextColor);
  }
  if (focused) {
    // Drawn last, over text and selection; the width - 1 in the scroll range leaves room for this
    // one-pixel column.
    LONG x = LONG(std::lround(left + caretX));
    canvas.FillRect(RECT{x, baseline - face.Ascent(), x + 1, baseline + face.Descent()}, style.color);
  }
}
