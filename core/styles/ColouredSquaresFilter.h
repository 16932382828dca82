#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 10, "Pixelation": flat squares of decreasing size at random places, each of the mean
// photo colour around its centre, painted where the drawing is blank or a flat patch is closer
// to the photo than the drawing; the saturation changes last. Draws from the generator without
// seeding it; a minimum size above the maximum is taken as the maximum. Clears Busy at the end.
void ColouredSquaresFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
