#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// The full-size render of the style in ctx.settings.style: Busy is set, the style's chain turns
// the source into the drawing, then Finalize adds frame and text. A cancelled render leaves the
// partial drawing (Finalize then ends the progress display and adds nothing).
// Returns false when the render was cancelled.
bool RenderFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);

// Frame and text after a render. The drawing becomes the source's size plus the frame margin,
// holding the centred part of the rendered drawing; frame styles 2, 3 and 4 and the text overlay
// follow as the settings say.
void Finalize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx);

// The centred copy and outlines of the simple and lined frames (margin a, fill and line colours).
Bitmap FramedCanvas(const Bitmap& source, const Bitmap& drawing, RenderContext& ctx);

} // namespace limner
