#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 5, "Painting 2 (bilateral filter)", and the last stage of style 6: the photo, softened,
// saturated and sharpened, is smoothed by repeated 2 x 2 block merging on a grid that shifts by
// one pixel every sweep; style 5 first scatters small elliptical dabs (seeded, so they repeat).
// Brightness, optional softening, triple sharpening and the optional paper texture finish it.
// src is a work buffer and is changed; pass and passes go to the progress report.
void PaintingBilateralFilter(Bitmap& src, Bitmap& dst, int pass, int passes, RenderContext& ctx);

} // namespace limner
