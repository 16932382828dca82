#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 11, "Colored dots": as ColouredSquaresFilter with filled circles outlined in a slightly
// darker shade of their colour.
void ColouredCirclesFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
