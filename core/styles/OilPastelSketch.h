#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 16, "Oil pastel sketch (color)": stamps of a pencil scribble on cream paper, each at a
// random spot where the painting's red still differs from the photograph's, tinted with the
// photograph's mean colour under its ink and kept only when it brings the painting closer to the
// photograph. The stamp size shrinks by 10 % per level from "Maximum stroke size" + 6 down to
// "Minimum stroke size" + 5; gradient strokes darken the outlines at the end.
//
// src is sharpened in place; dst becomes src's size (the number of stamps follows dst's pixel
// count on entry). The generator is not reseeded. A cancel (tested before every stamp) leaves the
// painting as it stands, without outlines. Busy is cleared on every exit. When the painting
// nowhere differs enough from the photograph for a stamp to be placed, painting ends there.
// Pictures taller than 15001 rows raise limner::Error.
void OilPastelSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx);

// Bilinear resize of src into dst's current size in 17.15 unsigned fixed point.
void ResampleBilinear15(const Bitmap& src, Bitmap& dst);

} // namespace limner
