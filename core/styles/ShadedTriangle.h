#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>

namespace limner {

// A corner of a shaded triangle: position and colour (0..255 as single-precision floats).
struct TriangleVertex {
    std::int32_t x = 0, y = 0;
    float red = 0, green = 0, blue = 0;
};

// Fills the triangle with colours interpolated linearly between its corners (Gouraud shading).
// Rows run from the top corner's row to the row before the bottom corner's; each row's span runs
// from Round(left edge) to Round(right edge) - 1, clipped to the picture, and every pixel gets the
// low byte of Trunc of the running colour. Edge positions and colours are single-precision
// floats between steps (each step computed in double and stored as float); a zero divisor is
// taken as 0.001.
void ShadedTriangle(Bitmap& picture, TriangleVertex v0, TriangleVertex v1, TriangleVertex v2);

// The same, drawn as if into a width x height picture whose top-left lies at (left, top) of
// `picture` (the triangle's coordinates are relative to that corner, and clipping follows the
// width x height picture); pixels falling outside `picture` are dropped. Returns the rectangle of
// `picture` that was written (empty when nothing was).
Rect ShadedTriangleAt(Bitmap& picture, int left, int top, int width, int height, TriangleVertex v0,
                      TriangleVertex v1, TriangleVertex v2);

} // namespace limner
