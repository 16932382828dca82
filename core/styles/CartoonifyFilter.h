#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 17, "Cartoon 1": flat patches of mean colour grown from random seed points (the
// generator is not reseeded, so patches move from run to run), posterized to 23 levels, merged
// in 2 x 2 blocks over 36 sweeps, brightened or darkened, outlined where a blurred copy of the
// photo has strong gradients, then tile contrast and a saturation change. src is only read.
//
// Cancellation is tested once per patch of the first pass only; the function then returns at
// once with the patches painted so far (unpainted pixels white) and Busy unchanged. Otherwise it
// clears Busy when done. While Busy and outside the preview the drawing pane is cleared at the
// start, shows the growing painting every 150 patches and the result at the end.
void CartoonifyFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

} // namespace limner
