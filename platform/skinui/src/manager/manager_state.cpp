/*
 * Holds the layout and redraw cycle of a window. Requests only set the layout flag or grow one
 * dirty rectangle and ask the host for a paint; Render later settles focus and layout, then
 * redraws just that rectangle.
 */
#include "manager/manager_state.h"

#include "manager/host_link.h"

namespace skinui {
namespace {

const FontSpec kDefaultFont{L"微软雅黑", 12, false};

}  // namespace

const FontSpec& ManagerState::FontSpecOf(int index) const {
  auto found = skin.fonts.find(index);
  // An unknown index falls back to font 0, and a skin without font 0 to the built-in default.
  if (found == skin.fonts.end()) found = skin.fonts.find(0);
  return found == skin.fonts.end() ? kDefaultFont : found->second;
}

FontFace& ManagerState::Font(int index) {
  const FontSpec& font = FontSpecOf(index);
  auto face = FontFace::Get(font.face, font.size);
  // Faces live for the process, so the reference stays valid after the shared pointer goes.
  return *face;
}

HostLink* ManagerState::Host() const { return window ? HostLink::Find(window) : nullptr; }

void ManagerState::UpdateLayout() {
  if (!layoutDirty || !root) return;
  // Cleared before placing, so a layout requested by a control during Place is kept for the next
  // round.
  layoutDirty = false;
  root->Place(RECT{0, 0, client.cx, client.cy});
}

void ManagerState::RequestLayout() {
  layoutDirty = true;
  Repaint();
}

void ManagerState::Render() {
  SettleFocus();
  const RECT whole{0, 0, client.cx, client.cy};
  // Must come before UpdateLayout, which clears the flag.
  if (layoutDirty) MarkDirty(whole);
  UpdateLayout();
  if (canvas.Width() != client.cx || canvas.Height() != client.cy) {
    canvas.Resize(client.cx, client.cy);
    MarkDirty(whole);
  }
  RECT area{};
  {
    std::lock_guard hold(dirtyLock);
    area = Intersect(dirty, whole);
    // Taken and emptied under one lock, so a request arriving from another thread while drawing
    // counts for the next Render.
    dirty = RECT{};
  }
  if (IsEmpty(area)) return;
  ClipScope clip(canvas, area);
  // Drawing blends over what is there, so the old pixels must go first; otherwise translucent
  // parts would grow denser with each repaint.
  canvas.Clear(area);
  if (root) root->Draw(canvas);
  DrawFocusMark();
}

void ManagerState::Repaint() { Repaint(RECT{0, 0, client.cx, client.cy}); }

void ManagerState::Repaint(const RECT& rect) {
  if (IsEmpty(rect)) return;
  // Marked before the host is asked, so the paint that follows finds the area.
  MarkDirty(rect);
  if (HostLink* host = Host()) host->Invalidate(rect);
}

void ManagerState::MarkDirty(const RECT& rect) {
  std::lock_guard hold(dirtyLock);
  // An empty `dirty` is replaced, not joined, since its zero corner would stretch the union to the
  // origin. Two distant areas become one box: 0,0,10,10 and 90,90,100,100 give 0,0,100,100.
  dirty = IsEmpty(dirty) ? rect : Union(dirty, rect);
}

}  // namespace skinui
