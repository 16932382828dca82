/*
 * Connects the painting and cartoon renderers to the whole drawing, the preview frame and the
 * brush region. Full-size chains render into local bitmaps and hand the result to drawing at the
 * end, previews leave theirs in f.R and regions in P. PaintingBilateralFilter softens and textures
 * by itself, so the chains that end with it add no finish of their own.
 */
#include "styles/PaintingChainsB.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/CartoonifyFilter.h"
#include "styles/ColourInkFilter.h"
#include "styles/PaddedMedianFilter.h"
#include "styles/PaintingBilateralFilter.h"
#include "styles/VivifyFilter.h"

#include <utility>

namespace limner {

namespace {

// PaintingBilateralFilter sizes its dabs from these two fields, so they must be set before it
// runs.
void TakeDrawingSize(const Bitmap& drawing, RenderContext& ctx) {
    ctx.drawingWidth = drawing.width();
    ctx.drawingHeight = drawing.height();
}

// A manual-brush stroke renders with the brush on: the renderers paint nothing onto the pane.
RenderContext BrushContext(const RenderContext& ctx) {
    // Clearing the callback in a copy leaves the caller's context as it was, with nothing to
    // restore afterwards.
    RenderContext c = ctx;
    c.showPartial = nullptr;
    return c;
}

// The region's finish: the rendered region laid on R, then softened and textured into P.
void Finish(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    R.draw(P, 0, 0);
    SoftenAndTexture(R, P, ctx.settings);
}

// The source stays on the drawing pane while the renderer starts.
void ShowSource(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    drawing = source;
    ctx.ShowPartial(drawing);
}

} // namespace

// ---- style 5, "Painting 2 (bilateral filter)" -------------------------------------------------

void Painting2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    TakeDrawingSize(drawing, ctx);
    // The filter uses its first argument as a work buffer, so the const source is copied.
    Bitmap a = source;
    Bitmap b;
    PaintingBilateralFilter(a, b, 1, 1, ctx);
    drawing = std::move(b);
}

void Painting2Preview(PreviewFrame& f, RenderContext& ctx) {
    TakeDrawingSize(f.drawing, ctx);
    // f.S comes back changed, because the filter prepares the photo in place.
    PaintingBilateralFilter(f.S, f.R, 1, 1, ctx);
}

// The drawing size is not refreshed here: dabs follow the size already held in ctx.
void Painting2Region(Bitmap& R, Bitmap& P, RenderContext& ctx) { PaintingBilateralFilter(R, P, 1, 1, ctx); }

// ---- style 6, "Painting 3 (median + bilateral filter)" ----------------------------------------

void Painting3FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap a = source;
    Bitmap b = source;
    // The blur only remains if the median filter is stopped.
    BoxBlur3x3(b);
    // slot(1) = 4 gives a 5 x 5 window. The filter holds the size within 2..11, so slot(1) = 0
    // still uses 2 x 2.
    PaddedMedianFilter(a, b, ctx.settings.slot(1) + 1, 1, 2, ctx);
    Sharpen3x3(b);
    // The buffers change roles: b now holds the median result, and a, no longer needed as the
    // photo, receives the painting.
    PaintingBilateralFilter(b, a, 2, 2, ctx);
    drawing = std::move(a);
}

void Painting3Preview(PreviewFrame& f, RenderContext& ctx) {
    f.R = f.S;
    BoxBlur3x3(f.R);
    PaddedMedianFilter(f.S, f.R, ctx.settings.slot(1) + 1, 1, 1, ctx);
    Sharpen3x3(f.R);
    // PaintingBilateralFilter blanks its destination before reading its source, so the median
    // result needs a buffer of its own.
    f.S = f.R;
    PaintingBilateralFilter(f.S, f.R, 1, 1, ctx);
}

void Painting3Region(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    Bitmap a = R;
    BoxBlur3x3(a);
    PaddedMedianFilter(P, a, ctx.settings.slot(1) + 1, 1, 1, ctx);
    Sharpen3x3(a);
    PaintingBilateralFilter(a, P, 1, 1, ctx);
}

// ---- style 7, "Painting 4 (recursive median filter)": the region takes the padded median -------

void Painting4Region(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    // slot(2) = 50 is neutral, and 70 gives a saturation change of 40. Both adjustments come
    // before the loop so that they apply once, not in every round.
    AdjustSaturation(R, (st.slot(2) - 50) * 2, &ctx);
    AdjustBrightness(R, st.slot(3) - 127);
    for (int k = 1; k <= st.slot(0); ++k) {
        // The sixth round alone uses a 5 x 5 window. A 3 x 3 window yields the 4th smallest of its
        // 9 values, a 5 x 5 window the 12th smallest of 25.
        PaddedMedianFilter(R, P, k == 6 ? 5 : 3, 1, 1, ctx);
        Sharpen3x3(P);
        Sharpen3x3(P);
        // The next round must start from this one's result. After the last round R holds the
        // picture that the contrast and finish steps read, and with slot(0) = 0 it is just the
        // adjusted region.
        R.draw(P, 0, 0);
    }
    if (st.slot(1) > 0)
        SelectiveContrast(R, st.slot(1), ctx.sourceMeans);
    SoftenAndTexture(R, P, st);
}

// ---- style 12, "Vivify photo" -------------------------------------------------------------------

void VivifyFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The pane shows the photo before the slow rendering starts; the finish below then replaces it
    // in drawing.
    ShowSource(source, drawing, ctx);
    Bitmap a = source;
    Bitmap b;
    ctx.state.busy = true;
    VivifyFilter(a, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void VivifyPreview(PreviewFrame& f, RenderContext& ctx) {
    f.R.setBrush(kWhite);
    VivifyFilter(f.S, f.R, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
}

void VivifyRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext brush = BrushContext(ctx);
    // Only the renderer gets the muted copy; the finish uses the caller's context.
    VivifyFilter(R, P, brush);
    Finish(R, P, ctx);
}

// ---- style 17, "Cartoon 1" ----------------------------------------------------------------------

void CartoonFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    ShowSource(source, drawing, ctx);
    Bitmap b;
    CartoonifyFilter(source, b, ctx);
    SoftenAndTexture(b, drawing, ctx);
}

void CartoonPreview(PreviewFrame& f, RenderContext& ctx) {
    ctx.state.busy = true;
    f.R.setBrush(kWhite);
    CartoonifyFilter(f.S, f.R, ctx);
    // Input and output are the same bitmap here, so the finish works in place.
    SoftenAndTexture(f.R, f.R, ctx.settings);
    ctx.state.busy = false;
}

void CartoonRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext brush = BrushContext(ctx);
    CartoonifyFilter(R, P, brush);
    Finish(R, P, ctx);
}

// ---- style 18, "Cartoon 2" ----------------------------------------------------------------------

void ColourInkFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap a = source;
    Bitmap b;
    ColourInkFilter(a, b, ctx);
    drawing = std::move(b);
}

void ColourInkPreview(PreviewFrame& f, RenderContext& ctx) {
    // The flag stays up through both the renderer and the finish, and drops once f.R is complete.
    ctx.state.busy = true;
    ColourInkFilter(f.S, f.R, ctx);
    SoftenAndTexture(f.R, f.R, ctx.settings);
    ctx.state.busy = false;
}

void ColourInkRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    ColourInkFilter(R, P, ctx);
    Finish(R, P, ctx);
}

} // namespace limner
