/*
 * Draws the wizard skin's pictures in code, each function returning a finished canvas. AllPictures
 * pairs file names with these functions, and nothing is drawn until the caller invokes an entry's
 * draw. Pictures with button states go through Strip, which runs one drawing function four times,
 * once per slice. Later shapes cover earlier ones, so the order of the calls within a picture
 * matters.
 */
#include "pictures.h"

#include <cmath>

#include "brush.h"
#include "render/shapes.h"
#include "text/draw_text.h"

namespace art {
namespace {

using skinui::FillRoundRect;
using skinui::StrokeRoundRect;

constexpr Argb kTealTop = 0xFF10B095, kTealBottom = 0xFF08766D;
constexpr Argb kDeepGreen = 0xFF0E6651, kMint = 0xFF09D198, kWhite = 0xFFFFFFFF;

// Strip casts its slice index to this type and the colour tables are indexed by it, so the order
// here, in the tables and in the strips must agree.
enum State { kNormal, kHot, kPushed, kDisabled };

// Calls `slice` for each of the four state slices of a strip `width` × `height`.
Canvas Strip(int width, int height, const std::function<void(Canvas&, const RECT&, State)>& slice) {
  Canvas canvas(width, height);
  // Widths should be multiples of four, or the remainder stays as undrawn columns at the right; 96
  // gives slices of 24, 400 gives 100.
  int w = width / 4;
  for (int s = 0; s < 4; ++s) {
    RECT r{s * w, 0, (s + 1) * w, height};
    // Keeps a shape that overshoots its slice from marking the neighbouring state.
    skinui::ClipScope clip(canvas, r);
    slice(canvas, r, State(s));
  }
  return canvas;
}

// Both discs are centred outside the canvas, so only arcs show. The lower one follows the height:
// at 360 its centre is y = 400 and its radius of 150 brings it up to y = 250.
Canvas WindowBackground(int height) {
  Canvas c(480, height);
  VerticalGradient(c, RECT{0, 0, 480, height}, 6, kTealTop, kTealBottom);
  skinui::ClipScope clip(c, RECT{0, 0, 480, height});
  Disc(c, 440, -30, 170, WithAlpha(kWhite, 0x12));
  Disc(c, 20, float(height) + 40, 150, WithAlpha(kWhite, 0x0E));
  c.FillRect(RECT{0, 40, 480, 41}, WithAlpha(kWhite, 0x18));
  return c;
}

Canvas Logo() {
  Canvas c(196, 50);
  FillRoundRect(c, RECT{2, 3, 46, 47}, 11, 11, kWhite);
  Ring(c, 24, 25, 13, 5, kTealTop);
  // Wipes the right side of the ring, which spans x 11 to 37, to open a gap; it must come after
  // the ring and before the mint dot that sits in that gap.
  c.FillRect(RECT{30, 19, 40, 31}, kWhite);
  Disc(c, 33.5f, 25, 3, kMint);
  // The style below takes a plain pointer from face, so face has to stay in scope until the text
  // is drawn.
  auto face = skinui::FontFace::Get(L"微软雅黑", 30);
  skinui::TextStyle style{face.get(), kWhite, skinui::HAlign::Left, skinui::VAlign::Center, false, false};
  skinui::DrawText(c, RECT{56, 0, 196, 50}, L"Corvexa", style);
  return c;
}

Canvas CloseButton() {
  return Strip(96, 24, [](Canvas& c, const RECT& r, State s) {
    float cx = float(r.left) + 12, cy = 12;
    // Normal and disabled get no halo. Radius 11 around the centre of a 24-pixel slice leaves one
    // pixel free on each side.
    if (s == kHot || s == kPushed) Disc(c, cx, cy, 11, WithAlpha(kWhite, s == kHot ? 0x30 : 0x55));
    Argb ink = WithAlpha(kWhite, s == kDisabled ? 0x50 : s == kNormal ? 0xCC : 0xFF);
    Stroke(c, cx - 5, cy - 5, cx + 5, cy + 5, 1.8f, ink);
    Stroke(c, cx + 5, cy - 5, cx - 5, cy + 5, 1.8f, ink);
  });
}

// The primary button: a light rounded face; its dark-green text is the skin's.
Canvas SureButton() {
  return Strip(400, 32, [](Canvas& c, const RECT& r, State s) {
    const Argb faces[] = {0xFFF4FFFC, kWhite, 0xFFD2F3E9, 0x99F4FFFC};
    RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The shadow is the face moved down one pixel, so it ends exactly at the slice's bottom. The
    // disabled face is translucent and would let the shadow show through, so it gets none.
    if (s != kDisabled) FillRoundRect(c, RECT{face.left, face.top + 1, face.right, face.bottom + 1}, 11, 11, 0x22000000);
    FillRoundRect(c, face, 11, 11, faces[s]);
    if (s == kHot) StrokeRoundRect(c, face, 11, 11, 1, WithAlpha(kMint, 0x90));
  });
}

// The secondary button: white face, mint outline.
Canvas CancelButton() {
  return Strip(400, 32, [](Canvas& c, const RECT& r, State s) {
    const Argb faces[] = {0xFFFFFFFF, 0xFFF0FFFA, 0xFFDDF7EE, 0x99FFFFFF};
    RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FillRoundRect(c, face, 11, 11, faces[s]);
    // Hot is told apart by a thicker outline, disabled by a fainter one.
    StrokeRoundRect(c, face, 11, 11, s == kHot ? 2 : 1, WithAlpha(kMint, s == kDisabled ? 0x60 : 0xFF));
  });
}

Canvas CheckBox(bool checked) {
  return Strip(96, 24, [checked](Canvas& c, const RECT& r, State s) {
    // A 16-pixel box centred in the 24-pixel slice.
    RECT box{r.left + 4, 4, r.left + 20, 20};
    unsigned alpha = s == kDisabled ? 0x60 : s == kNormal ? 0xD0 : 0xFF;
    if (checked) {
      FillRoundRect(c, box, 3, 3, WithAlpha(s == kPushed ? 0xFFD2F3E9 : kWhite, alpha));
      Argb ink = s == kDisabled ? 0xFF8FB8AE : kDeepGreen;
      // The two strokes share the point (box.left + 6.5, 15.5), where their round caps merge into
      // the tick's corner. In the first slice the tick runs (7.5, 12.5), (10.5, 15.5), (16.5, 8).
      Stroke(c, float(box.left) + 3.5f, 12.5f, float(box.left) + 6.5f, 15.5f, 2, ink);
      Stroke(c, float(box.left) + 6.5f, 15.5f, float(box.left) + 12.5f, 8, 2, ink);
    } else {
      if (s == kPushed) FillRoundRect(c, box, 3, 3, WithAlpha(kWhite, 0x40));
      StrokeRoundRect(c, box, 3, 3, s == kHot ? 2 : 1, WithAlpha(kWhite, alpha));
    }
  });
}

Canvas MoreIcon() {
  return Strip(96, 24, [](Canvas& c, const RECT& r, State s) {
    const Argb inks[] = {0xFF8A9A96, kMint, kDeepGreen, 0xFFCFD6D4};
    // Puts the dots at x = 6, 12 and 18 within the slice.
    for (int i = -1; i <= 1; ++i) Disc(c, float(r.left) + 12 + float(i) * 6, 12, 2.2f, inks[s]);
  });
}

Canvas MoreBackground() {
  Canvas c(41, 40);
  // Starting at x = -20 pushes the left corners off the canvas, so the left edge is straight and
  // only the right corners are rounded.
  FillRoundRect(c, RECT{-20, 0, 41, 40}, 15, 15, 0xFFEDF7F4);
  c.FillRect(RECT{0, 8, 1, 32}, 0xFFD5E4E0);
  return c;
}

Canvas Panel(int width, int height, Argb color) {
  Canvas c(width, height);
  FillRoundRect(c, RECT{0, 0, width, height}, 15, 15, color);
  return c;
}

Canvas ProgressFill() {
  Canvas c(30, 10);
  // The radius is half the height, which turns both ends into half circles.
  VerticalGradient(c, RECT{0, 0, 30, 10}, 5, 0xFF3BE8BA, kMint);
  return c;
}

Canvas SuccessPicture() {
  Canvas c(137, 116);
  Disc(c, 68.5f, 58, 50, WithAlpha(kWhite, 0x26));
  Disc(c, 68.5f, 58, 40, kWhite);
  // Both strokes meet at (63, 72), so their caps form one smooth corner.
  Stroke(c, 50, 59, 63, 72, 7, kMint);
  Stroke(c, 63, 72, 88, 46, 7, kMint);
  Disc(c, 14, 24, 4, WithAlpha(kWhite, 0xB0));
  Disc(c, 124, 90, 3, WithAlpha(kWhite, 0x90));
  Disc(c, 118, 18, 2.5f, WithAlpha(kWhite, 0xC0));
  return c;
}

Canvas FailurePicture() {
  Canvas c(120, 141);
  Disc(c, 60, 58, 52, WithAlpha(kWhite, 0x26));
  Disc(c, 60, 58, 42, kWhite);
  // With its caps the bar covers y 32 to 68, and the dot below starts at 74, leaving a gap of 6
  // pixels.
  Stroke(c, 60, 36, 60, 64, 8, 0xFFF07A4B);
  Disc(c, 60, 79, 5, 0xFFF07A4B);
  Stroke(c, 34, 128, 86, 128, 4, WithAlpha(kWhite, 0x30));
  Disc(c, 12, 30, 3, WithAlpha(kWhite, 0x90));
  Disc(c, 108, 100, 2.5f, WithAlpha(kWhite, 0xB0));
  return c;
}

// Thumb slices of a vertical scroll bar on the mask colour #FF00FF, corners cut square so
// only exact mask pixels surround the thumb.
Canvas ScrollThumb() {
  Canvas c(12, 57);
  c.FillRect(RECT{0, 0, 12, 57}, 0xFFFF00FF);
  const Argb inks[] = {0xFFCCD3D1, 0xFFA9B4B1};
  for (int s = 0; s < 2; ++s) {
    int x = s * 6;
    // The two rectangles overlap as a cross and leave just the four corner pixels of each slice in
    // the mask colour. FillRect is used rather than a rounded shape because blended edges would
    // not match the mask.
    c.FillRect(RECT{x + 1, 0, x + 5, 57}, inks[s]);
    c.FillRect(RECT{x, 1, x + 6, 56}, inks[s]);
  }
  return c;
}

Canvas TitleGrip() {
  Canvas c(31, 4);
  FillRoundRect(c, RECT{0, 0, 31, 4}, 2, 2, WithAlpha(kWhite, 0x80));
  return c;
}

Canvas SelectorStrip() {
  return Strip(168, 40, [](Canvas& c, const RECT& r, State s) {
    // Normal and disabled have zero alpha, so those slices show no face.
    const Argb faces[] = {0x00FFFFFF, 0x30FFFFFF, 0x50FFFFFF, 0x00FFFFFF};
    FillRoundRect(c, RECT{r.left + 2, 4, r.right - 2, 36}, 6, 6, faces[s]);
  });
}

Canvas SideImage() {
  Canvas c(107, 188);
  VerticalGradient(c, RECT{0, 0, 107, 188}, 8, kTealTop, kTealBottom);
  Disc(c, 80, 40, 30, WithAlpha(kWhite, 0x20));
  Disc(c, 30, 140, 22, WithAlpha(kWhite, 0x18));
  return c;
}

}  // namespace

// The entries hold functions, not canvases, so a caller can draw and write one picture at a time.
// Those that need arguments are wrapped in lambdas.
std::vector<Picture> AllPictures() {
  return {
      {"bg_install.png", [] { return WindowBackground(360); }},
      {"bg_install_big.png", [] { return WindowBackground(418); }},
      {"logo.png", Logo},
      {"close_btn.png", CloseButton},
      {"btn_sure.png", SureButton},
      {"btn_cancel.png", CancelButton},
      {"check.png", [] { return CheckBox(true); }},
      {"unchecked.png", [] { return CheckBox(false); }},
      {"public_icon_more.png", MoreIcon},
      {"bg_more.png", MoreBackground},
      {"bg_input.png", [] { return Panel(90, 40, kWhite); }},
      {"progress bar_normal.png", ProgressFill},
      {"image_installcom.png", SuccessPicture},
      {"img_failedcom.png", FailurePicture},
      {"proto_bg.png", [] { return Panel(60, 60, 0xF7FFFFFF); }},
      {"scroll.png", ScrollThumb},
      {"bg_proto_title.png", [] { return Panel(80, 30, 0xFFE8F6F2); }},
      {"btn_selecter.png", SelectorStrip},
      {"leftimage.png", SideImage},
      {"title-drag.png", TitleGrip},
  };
}

}  // namespace art
