#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// "Emergence 2": the twin of EmergencePolygons with Gouraud-shaded triangles whose corners carry
// the photo's own colours; a small triangle is kept only when its whole window improves by more
// than ("Level of abstraction" div 8) x S. src is adjusted in place; dst takes src's size and is
// overwritten. Seeds the generator with 1969; sets BusyStyle to 22.
void EmergenceTriangles(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
