#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 3, "Pen & Ink sketch 1": flat areas take one of nine ink hatching tiles chosen by their
// brightness, pixels that differ from their upper or left neighbour become grey outlines. src is
// changed (blurred, brightened, saturated); dst becomes src's size, row 0 and column 0 white.
// Seeds the generator with 1969 and draws nothing. A cancel (tested before every row) keeps the
// rows drawn so far.
void PenAndInkSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
