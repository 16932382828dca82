#pragma once

#include "imaging/Bitmap.h"

namespace limner {

struct RenderContext;

constexpr int kPreviewSize = 200;

struct PreviewOrigin {
    int x = 0, y = 0;
};

// The origin centred on a source: 0 up to 200 pixels, else size div 2 - 100 (each axis).
PreviewOrigin CentredPreviewOrigin(int sourceWidth, int sourceHeight);
// Clamps a dragged origin: 0 .. size - 200, and 0 for sources smaller than 200.
PreviewOrigin ClampPreviewOrigin(PreviewOrigin o, int sourceWidth, int sourceHeight);

// Copies the raw crop at the origin into the preview picture's (1, 1)-(199, 199) on white
// (a 199-pixel square into 198 pixels).
void CopyPreviewCrop(const Bitmap& source, PreviewOrigin origin, Bitmap& image);

// Merge needs a drawing of the source's width; otherwise the preview (and the dialog) fall back
// to "No effect".
int PreviewStyleFor(int style, const Bitmap& source, const Bitmap& drawing);

// One preview render: crop, the style's preview chain into `result` (the persistent 200 x 200
// preview result), the result copied into `image` (the dialog's 200 x 200 picture) and its two
// black outlines. Renders the style in ctx.settings.style; the caller applies PreviewStyleFor
// first. A cancelled render still shows what it produced.
void RenderPreview(const Bitmap& source, const Bitmap& drawing, PreviewOrigin origin, Bitmap& image,
                   Bitmap& result, RenderContext& ctx);

} // namespace limner
