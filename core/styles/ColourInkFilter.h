#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 18, "Cartoon 2": the recursive-filter painting of style 4, then inked: where a 5 x 5
// sharpening of a brightened copy of the painting finds thin dark features the pixel becomes
// black; every other pixel gets a lightness lift that is smaller for saturated colours. src is a
// work buffer. No cancellation point of its own: a cancel only shortens the painting stage.
void ColourInkFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
