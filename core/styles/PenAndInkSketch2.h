#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 21, "Pen & Ink sketch 2", in two steps.
//
// InkThreshold: every pixel becomes black or white by comparing it with four times the mean of
// its 80 neighbours in a 9 x 9 window of a softened, padded copy, mixed with the source picture's
// channel means (ctx.sourceMeans) and "Darken/Lighten"; strong edges are then blackened. In place;
// n is not used. A cancel (tested after every row) leaves the rows done so far.
//
// InkCleanup: up to 11 passes that whiten black specks and blacken white holes by a 7 x 7
// weighted mean of the red channel, until a pass changes fewer than 20 pixels; "Image
// simplification" 0 does nothing. Green and blue then take red. A cancel leaves the red channel
// as far as it got.
//
// Both refuse pictures taller than 15001 rows with limner::Error.
void InkThreshold(Bitmap& bmp, int n, RenderContext& ctx);
void InkCleanup(Bitmap& bmp, RenderContext& ctx);

} // namespace limner
