#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 15, "Painting 7 (brushstrokes)": stamps from the brush strip (or the custom brush),
// turned at random and tinted with the photo's mean colour under them, are kept only where they
// bring the painting closer to the photo. Stamps start at "Maximum brush size" + 6 and shrink by
// 10 % per phase until they fall below "Minimum brush size" + 5 (a minimum above the maximum
// counts as the maximum); the stroke budget follows the area of dst on entry and "Number of
// brushstrokes", capped at 700 000 000 and tripled at MAX. Then the painting darkens along the
// photo's gradient strokes and is sharpened. src is sharpened in place; dst becomes src's size.
// Seeds the generator with the sum of the five slots; clears Busy when it ends.
//
// The search for a stroke position, which draws until the painting's red differs from the
// photo's by the precision, gives up after 16 draws per pixel of the picture (plus 1000): the
// painting is then as close to the photo as this precision can tell, and the strokes end there.
void RandomStrokesPaint(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
