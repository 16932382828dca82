#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// a * b / c with a 64-bit product, rounded to the nearest integer, halves away from zero.
// Returns -1 when c is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// Bilinear resize of src into dst's current size (16.16 fixed point). Equal sizes copy the
// pixels; a destination with no pixels is left alone. A source with no pixels raises
// limner::Error when the destination has some. Rows are shared out to the threads that
// ParallelThreads() allows; the bytes do not depend on their number.
void ResampleBilinear(const Bitmap& src, Bitmap& dst);

// A quarter turn in place: clockwise for angle 90, counter-clockwise for any other angle.
// Width and height are exchanged.
void Rotate90(Bitmap& bmp, int angle);

// Nearest-pixel rotation by angle degrees onto white. dst becomes (NW - 2) x (NH - 2) pixels,
// NW = |Round(H sin a)| + |Round(W cos a)|, NH = |Round(W sin a)| + |Round(H cos a)|, a = -angle
// in radians (never below 0 x 0). Rows are produced from the bottom up; ctx may be null. With a
// context, messages are processed before every tenth row when the dialog is not on screen, and
// a cancel stops before the next row (the rows not produced keep what dst held after resizing).
// An infinite or undefined angle raises limner::Error. With progressPass > 0 every row also
// reports progress as pass progressPass of 3 (the rotations of the pencil and halftone styles).
void RotateByAngle(const Bitmap& src, Bitmap& dst, double angle, RenderContext* ctx, int progressPass = 0);

// Copies tile (tileColumn, tileRow) of a picture holding a grid of equally sized tiles 1:1 into
// dst's top-left tileWidth x tileHeight area. dst keeps its size.
void CopyImageTile(const Bitmap& image, Bitmap& dst, int tileWidth, int tileHeight, int tileColumn,
                   int tileRow);

} // namespace limner
