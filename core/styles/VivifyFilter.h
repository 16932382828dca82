#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 12, "Vivify photo": the photo, sharpened, darkened along its edges in proportion to the
// local gradient (more in dark areas), brightened or darkened elsewhere, then resaturated.
// src is sharpened in place. No cancellation point: it always runs to the end, and it clears
// Busy when done. While Busy (a full-size render) the drawing pane shows white while it works
// and the result at the end.
void VivifyFilter(Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
