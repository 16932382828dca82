#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// "Emergence": the picture built on black from flat four-cornered polygons that shrink as the
// levels run down; small polygons are kept only when they bring the canvas closer to the photo.
// src is adjusted in place (sharpened and brightened by "Level of contrast"); dst takes src's
// size and is overwritten. Seeds the generator with 1969; sets BusyStyle to 22.
void EmergencePolygons(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
