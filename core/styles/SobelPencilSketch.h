#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 1, "Pencil sketch 2 (b&w)": grey pencil strokes on white. Edge pixels draw a tapered
// stroke along the edge, the others a shorter stroke whose darkness follows their darkness and
// whose direction turns with their grey plus Random(3) (one draw per non-edge pixel, the
// generator is not reseeded). dst becomes src's size; its last row and column stay white. A
// cancel (full-size render, every 20th row) keeps the strokes drawn so far and skips soften and
// texture. Pictures taller than 15001 rows raise limner::Error.
void SobelPencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
