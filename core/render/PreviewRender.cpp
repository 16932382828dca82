/*
 * Chooses which 200 x 200 part of the source the preview shows and renders that part through the
 * style's preview method. RenderPreview runs in a fixed order: crop into image, style into result,
 * result back into image, outlines last. image is therefore first the input crop and later the
 * picture shown, while result keeps the rendering itself.
 */
#include "render/PreviewRender.h"

#include "imaging/Canvas.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"

#include <algorithm>

namespace limner {

namespace {

// An 801-pixel axis gives 801 / 2 - 100 = 300, so the window covers 300 to 500.
int CentredAxis(int size) { return size > kPreviewSize ? size / 2 - 100 : 0; }

int ClampAxis(int v, int size) {
    if (size < kPreviewSize)
        return 0;
    return std::clamp(v, 0, size - kPreviewSize);
}

} // namespace

PreviewOrigin CentredPreviewOrigin(int w, int h) { return {CentredAxis(w), CentredAxis(h)}; }

PreviewOrigin ClampPreviewOrigin(PreviewOrigin o, int w, int h) { return {ClampAxis(o.x, w), ClampAxis(o.y, h)}; }

void CopyPreviewCrop(const Bitmap& source, PreviewOrigin o, Bitmap& image) {
    image.setSize(kPreviewSize, kPreviewSize);
    image.fillRect({1, 1, 199, 199}, kWhite);
    image.copyRect({1, 1, 199, 199}, source, {o.x, o.y, o.x + 199, o.y + 199});
}

int PreviewStyleFor(int style, const Bitmap& source, const Bitmap& drawing) {
    return style == kMergeStyle && source.width() != drawing.width() ? kNoEffectStyle : style;
}

void RenderPreview(const Bitmap& source, const Bitmap& drawing, PreviewOrigin origin, Bitmap& image,
                   Bitmap& result, RenderContext& ctx) {
    CopyPreviewCrop(source, origin, image);
    ctx.Yield();
    result.setSize(kPreviewSize, kPreviewSize);

    const int style = ctx.settings.style;
    if (style >= 0 && style < kStyleCount) {
        PreviewFrame frame{image, result, source, drawing, origin.x, origin.y};
        // PreviewMethodOf is reached only with an index inside 0 .. kStyleCount - 1; other styles
        // just fill the result.
        PreviewMethodOf(style)(frame, ctx);
        // A renderer may leave the result another size; the dialog shows a 200 x 200 square.
        result.setSize(kPreviewSize, kPreviewSize);
        image.setSize(kPreviewSize, kPreviewSize);
    } else {
        result.fillRect({1, 1, 198, 198});
    }

    image.copyRect({1, 1, 198, 198}, result, {1, 1, 198, 198});
    // The blur works on image after the copy, so result keeps the unblurred pixels.
    if (style == 0)
        SoftBlur(image);
    Canvas canvas(image);
    canvas.setPen(kBlack, 1);
    canvas.setBrushClear();
    canvas.Rectangle(1, 1, 199, 199);
    canvas.Rectangle(0, 0, 200, 200);
}

} // namespace limner
