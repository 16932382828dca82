#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// "Merge source and result images": an alpha blend of the source a and the drawing b
// ("Blending intensity" t: ((255 - t) a) div 255 + (b t) div 255), then a mix with their product
// ("Multiplication" u, divisor 455 - 4 x "Darken/Lighten", capped at 255). b receives the result.
// Pictures of different sizes leave b unchanged. Clears Busy at the end.
void MergeSourceAndDrawing(const Bitmap& a, Bitmap& b, RenderContext& ctx);

} // namespace limner
