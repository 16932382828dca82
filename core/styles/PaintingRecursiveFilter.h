#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 4, "Painting 1 (recursive filter)": repeated 14-neighbour smoothing that falls back to the
// softened photo where a pixel differs too much from its neighbours, then edges from the photo,
// a brightness shift, softening and the paper texture. src is a work buffer and is overwritten.
void PaintingRecursiveFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
