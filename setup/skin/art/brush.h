// Drawing helpers for the skin's pictures, on top of the toolkit's canvas: gradients,
// discs, rings and round-capped strokes, all anti-aliased.
#pragma once

#include "render/canvas.h"

namespace art {

using skinui::Argb;
using skinui::Canvas;

// Mixes two colours (t = 0 gives a, 1 gives b), alpha included.
Argb Mix(Argb a, Argb b, float t);
Argb WithAlpha(Argb color, unsigned alpha);

// Vertical gradient from `top` to `bottom` over the rectangle, clipped to a rounded shape.
void VerticalGradient(Canvas& canvas, const RECT& rect, int radius, Argb top, Argb bottom);
void Disc(Canvas& canvas, float cx, float cy, float radius, Argb color);
void Ring(Canvas& canvas, float cx, float cy, float radius, float width, Argb color);
// A stroke from (x0, y0) to (x1, y1) with round caps.
void Stroke(Canvas& canvas, float x0, float y0, float x1, float y1, float width, Argb color);

}  // namespace art
