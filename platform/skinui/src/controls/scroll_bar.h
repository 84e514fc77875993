// A vertical scroll bar drawn in the window's default style: a thumb picture (normal, hot,
// pushed source rectangles of one image) on an empty track, no arrow buttons.
#pragma once

#include "input/input_event.h"
#include "render/canvas.h"
#include "skin/window_skin.h"

class CPaintManagerUI;

namespace skinui {

class ScrollBar {
 public:
  // Sets the track and what it scrolls: `content` pixels seen through a `view` window.
  void Configure(const RECT& track, int content, int view);
  bool Needed() const { return content_ > view_; }
  int Range() const { return Needed() ? content_ - view_ : 0; }
  int Position() const { return position_; }
  // Clamped to [0, Range()]; true when it changed.
  bool SetPosition(int position);

  // Mouse on the track: dragging the thumb, paging by a click beside it. True when the
  // event was the bar's.
  bool OnInput(const InputEvent& event, int page);
  void Draw(Canvas& canvas, CPaintManagerUI& manager, const ScrollBarStyle& style) const;

 private:
  RECT Thumb() const;

  RECT track_{};
  int content_ = 0;
  int view_ = 0;
  int position_ = 0;
  bool hot_ = false;
  bool dragging_ = false;
  LONG dragOffset_ = 0;
};

}  // namespace skinui
