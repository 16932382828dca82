#pragma once

#include "imaging/Bitmap.h"

#include <array>

namespace limner {

struct RenderContext;

// Style 23, "Pencil sketch 4": every pixel takes the matching pixel of one of ten pencil-shading
// tiles chosen by its brightness (the two neighbouring tones blended), darkened by the gradient
// to its upper and left neighbours; "Color intensity" tints the grey drawing with the photograph's
// hue and saturation. src is changed (tile contrast); dst becomes src's size. Seeds the
// generator with 1969 and draws nothing. A cancel (tested before every row) keeps the rows drawn
// so far, without colour, soften or texture.
void PencilShadingSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx);

// The ten 256 x 205 pencil-shading tiles, dark to light, cut from the built-in strip (tile k at
// column k mod 5, row k div 5), tiles 2 to 7 sharpened.
using ShadingTiles = std::array<Bitmap, 10>;
ShadingTiles CutShadingTiles(const RenderContext& ctx);

// Paper strength of the tone-tile sketches: 128, 200 or 400.
int ShadingPaperStrength(int strengthIndex);

} // namespace limner
