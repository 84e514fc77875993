// Anti-aliased rounded rectangles: fills and inner borders, with corner radii as skins give them.
#pragma once

#include "render/canvas.h"

namespace skinui {

// radiusX/radiusY are the corner ellipse's half-axes; 0 gives square corners.
void FillRoundRect(Canvas& canvas, const RECT& rect, int radiusX, int radiusY, Argb color);
// A border `width` pixels wide along the inside of the rounded outline.
void StrokeRoundRect(Canvas& canvas, const RECT& rect, int radiusX, int radiusY, int width, Argb color);

}  // namespace skinui
