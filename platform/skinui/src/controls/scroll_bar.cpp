/*
 * Converts between a scroll position in content pixels and a thumb place in track pixels.
 * Configure sets the geometry, OnInput turns mouse events into positions, and SetPosition clamps
 * them. Hit testing and drawing both use Thumb(), so the thumb is grabbed where it is seen.
 */
#include "controls/scroll_bar.h"

#include <algorithm>

#include "manager/manager_state.h"
#include "render/image.h"
#include "skinui/paint_manager.h"

namespace skinui {
namespace {

constexpr int kMinThumb = 12;

}  // namespace

void ScrollBar::Configure(const RECT& track, int content, int view) {
  track_ = track;
  content_ = content;
  view_ = view;
  // The old position is clamped again, since shorter content or a taller view may have shrunk the
  // range.
  SetPosition(position_);
}

bool ScrollBar::SetPosition(int position) {
  position = std::clamp(position, 0, Range());
  if (position == position_) return false;
  position_ = position;
  return true;
}

RECT ScrollBar::Thumb() const {
  int length = track_.bottom - track_.top;
  // A track of 200 with a view of 100 on content of 400 gives a thumb of 50; at position 150 of
  // 300 it sits 75 below the track's top.
  int thumb = std::max(kMinThumb, int(int64_t(length) * view_ / std::max(1, content_)));
  // Applied after the minimum, so on a very short track the thumb still fits.
  thumb = std::min(thumb, length);
  int top = track_.top + (Range() ? int(int64_t(length - thumb) * position_ / Range()) : 0);
  return RECT{track_.left, top, track_.right, top + thumb};
}

bool ScrollBar::OnInput(const InputEvent& event, int page) {
  using Kind = InputEvent::Kind;
  if (!Needed()) return false;
  RECT thumb = Thumb();
  switch (event.kind) {
    case Kind::ButtonDown:
    case Kind::DoubleClick:
      if (!Contains(track_, event.point)) return false;
      if (Contains(thumb, event.point)) {
        dragging_ = true;
        // Remembers where the thumb was grabbed, so it doesn't jump under the pointer.
        dragOffset_ = event.point.y - thumb.top;
      } else {
        SetPosition(position_ + (event.point.y < thumb.top ? -page : page));
      }
      return true;
    case Kind::MouseMove: {
      hot_ = Contains(thumb, event.point);
      if (!dragging_) return false;
      int free = (track_.bottom - track_.top) - (thumb.bottom - thumb.top);
      int offset = event.point.y - dragOffset_ - track_.top;
      // The inverse of Thumb(): an offset of 75 in 150 free pixels gives position 150 of 300.
      SetPosition(free > 0 ? int(int64_t(offset) * Range() / free) : 0);
      return true;
    }
    case Kind::ButtonUp: {
      bool was = dragging_;
      dragging_ = false;
      return was;
    }
    case Kind::MouseLeave:
      hot_ = false;
      return false;
    default:
      return false;
  }
}

void ScrollBar::Draw(Canvas& canvas, CPaintManagerUI& manager, const ScrollBarStyle& style) const {
  if (!Needed() || style.thumb.empty()) return;
  const Image* image = manager.State().images.Get(style.thumb, style.mask);
  if (!image) return;
  // Dragging outranks hot, so the thumb stays pushed when the pointer slips off it.
  const RECT& source = dragging_ ? style.pushed : hot_ ? style.hot : style.normal;
  DrawImage(canvas, *image, source, Thumb(), style.corners);
}

}  // namespace skinui
