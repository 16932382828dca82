#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 20, "Painting 8 (expressive brushstrokes)": paints over the photo in dst with one
// textured brush in ten orientations. A raster scan stamps the best-fitting orientation at
// random candidates (more often on edges), then a grid of cells stamps its best candidates
// again; a second, finer pass follows when "Level of details" is above 0. src is sharpened in
// place. Sets BusyStyle to 20, and Busy in a full-size render; seeds the generator with the sum
// of the five slots at the start of each pass.
void ExpressivePaint(Bitmap& src, Bitmap& dst, RenderContext& ctx);

// One pass of ExpressivePaint with the brush of pass 1 (a loaded flat brush) or 2 (a round
// dab), or the custom brush; an odd size is raised by one.
void ExpressiveStrokePass(const Bitmap& src, Bitmap& dst, int size, int count, int range, int pass,
                          RenderContext& ctx);

// A quarter turn of src into dst (dst takes src's height as its width): clockwise for
// direction > 0, dst(H - 1 - y, x) = src(x, y); otherwise counter-clockwise, dst(y, W - 1 - x) =
// src(x, y).
void RotateQuarter(int direction, const Bitmap& src, Bitmap& dst);

} // namespace limner
