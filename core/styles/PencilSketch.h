#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// Style 0, "Pencil sketch 1": hatching from the pencil texture whose tone follows each pixel's
// brightness, edges darkened, drawn one row up and one column left of the pixel it is computed
// around (the last two rows and columns stay white). Seeds the generator with 1969.
void PencilSketchFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx);

// RotateByAngle with progress: pass 1 of 3 for a positive angle, pass 3 otherwise.
void RotateWithProgress(const Bitmap& src, Bitmap& dst, int degrees, RenderContext& ctx);

} // namespace limner
