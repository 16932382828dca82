#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 24, "Pencil sketch 5": short straight pencil strokes on white, first random hatching
// whose number and darkness follow each pixel's tone (the generator is not reseeded), then
// strokes along the edges; shading tiles laid into the light areas, a screen blend of the
// photograph's colour, finer edge strokes, and finally colour boost, sharpening, soften and
// paper texture. src is not changed; dst takes src's size. A cancel (tested after every row of the
// three stroke passes) leaves dst as far as it got.
void StrokePencilSketch(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

// Lays the pencil-shading tiles into dst where the drawing is light, by src's tones: blue-heavy
// pixels take darker tones, "Darken/Lighten" lightens, "Blending intensity" weighs the tiles in.
// Seeds the generator with 1969. dst must have src's size.
void TileShadingOverlay(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
