/*
 * Joins each sketch renderer to the places that use it: a full-size chain draws from a const
 * source into the drawing, a preview chain from f.S into f.R, and a region chain from R into P.
 * Some renderers finish their own picture, so their chains only forward the call; the oil pastel,
 * second ink and halftone chains add filters or the soften-and-texture step themselves. Where a
 * step rewrites its input, the full-size and preview chains work on a copy. Region chains may
 * overwrite R and run on a context from RegionContext. The three halftone chains share
 * HalftoneTurned.
 */
#include "styles/SketchChains.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"
#include "styles/ColourPencilSketch.h"
#include "styles/HalftoneLines.h"
#include "styles/OilPastelSketch.h"
#include "styles/PenAndInkSketch.h"
#include "styles/PenAndInkSketch2.h"
#include "styles/PencilShadingSketch.h"
#include "styles/PencilSketch.h"
#include "styles/SobelPencilSketch.h"
#include "styles/StrokePencilSketch.h"

namespace limner {

namespace {

// The context of a manual-brush region: the drawing pane is not repainted with the region.
RenderContext RegionContext(const RenderContext& ctx) {
    // Only the copy loses its callback, so the caller's context goes on repainting once the region
    // is done. Renderers call ShowPartial without knowing which kind of render they serve, hence
    // the switch sits here.
    RenderContext region = ctx;
    region.showPartial = nullptr;
    return region;
}

// The finish of the painted regions: P laid onto R, then soften and texture from R into P.
void FinishRegion(Bitmap& R, Bitmap& P, const RenderContext& ctx) {
    // The soften step reads R and writes P, so the painted result has to be moved into R first;
    // otherwise the region's photograph would be finished instead of the drawing. R no longer
    // holds the photograph afterwards.
    R.draw(P, 0, 0);
    SoftenAndTexture(R, P, ctx.settings);
}

} // namespace

// ---- style 1, "Pencil sketch 2 (b&w)" ----------------------------------------------------------

void SobelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) { SobelPencilSketch(source, drawing, ctx); }

// The renderer assigns a new white bitmap of f.S's size to f.R, so neither the old size nor the
// old content of f.R matters.
void SobelPreview(PreviewFrame& f, RenderContext& ctx) { SobelPencilSketch(f.S, f.R, ctx); }

void SobelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    SobelPencilSketch(R, P, region);
}

// ---- style 2, "Pencil sketch 3 (color)" ---------------------------------------------------------

void ColourSobelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    ColourPencilSketch(source, drawing, ctx);
}

void ColourSobelPreview(PreviewFrame& f, RenderContext& ctx) { ColourPencilSketch(f.S, f.R, ctx); }

void ColourSobelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    ColourPencilSketch(R, P, region);
}

// ---- style 3, "Pen & Ink sketch 1" -------------------------------------------------------------

void PenAndInkFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The source is const, so the renderer gets a copy to work on. It paints into b, and the
    // drawing keeps its former picture until the move at the end.
    Bitmap a = source;
    Bitmap b(source.width(), source.height());
    PenAndInkSketch(a, b, ctx);
    drawing = std::move(b);
}

void PenAndInkPreview(PreviewFrame& f, RenderContext& ctx) { PenAndInkSketch(f.S, f.R, ctx); }

void PenAndInkRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    PenAndInkSketch(R, P, region);
}

// ---- style 16, "Oil pastel sketch (color)" -----------------------------------------------------

void OilPastelFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The renderer sharpens its source; the source picture itself stays as loaded.
    Bitmap a = source;
    OilPastelSketch(a, drawing, ctx);
    // Runs in place on the drawing. Full-size chains hand the whole context to this step, while
    // previews and regions pass just the settings.
    SoftenAndTexture(drawing, drawing, ctx);
}

void OilPastelPreview(PreviewFrame& f, RenderContext& ctx) {
    // Both copies begin as the photograph: a may be sharpened without touching f.S, and b takes
    // the painting, so that f.R receives only the finished result.
    Bitmap a = f.S, b = f.S;
    f.R.setBrush(kWhite);
    OilPastelSketch(a, b, ctx);
    SoftenAndTexture(b, f.R, ctx.settings);
    // Cleared last, once f.R holds the finished preview.
    ctx.state.busy = false;
}

void OilPastelRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    OilPastelSketch(R, P, region);
    // The renderer has read R by now, so FinishRegion may reuse it as the input of the soften
    // step.
    FinishRegion(R, P, region);
}

// ---- style 21, "Pen & Ink sketch 2" ------------------------------------------------------------

void PenAndInk2FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap a = source;
    // Threshold and cleanup both work in place, and cleanup needs the thresholded picture, so
    // their order is fixed. The drawing is written only by the last step.
    InkThreshold(a, 100, ctx);
    InkCleanup(a, ctx);
    SoftenAndTexture(a, drawing, ctx);
}

void PenAndInk2Preview(PreviewFrame& f, RenderContext& ctx) {
    Bitmap a = f.S;
    f.R.setBrush(kWhite);
    InkThreshold(a, 100, ctx);
    InkCleanup(a, ctx);
    SoftenAndTexture(a, f.R, ctx.settings);
    ctx.state.busy = false;
    ctx.state.busyStyle = 0;
}

void PenAndInk2Region(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    // Works directly in R, without the copy the other two chains make, so R ends up as the ink
    // picture and P gets its softened form.
    InkThreshold(R, 100, region);
    // A region is cleaned three times over.
    for (int k = 0; k < 3; ++k)
        InkCleanup(R, region);
    SoftenAndTexture(R, P, region.settings);
}

// ---- style 23, "Pencil sketch 4" ---------------------------------------------------------------

void PencilShadingFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap a = source;
    Bitmap b(source.width(), source.height());
    PencilShadingSketch(a, b, ctx);
    drawing = std::move(b);
}

void PencilShadingPreview(PreviewFrame& f, RenderContext& ctx) { PencilShadingSketch(f.S, f.R, ctx); }

void PencilShadingRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    PencilShadingSketch(R, P, region);
}

// ---- style 24, "Pencil sketch 5" ---------------------------------------------------------------

void StrokePencilFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The source shows in the drawing pane until the first strokes are painted over it.
    ctx.ShowPartial(source);
    // The source goes in without a copy because this renderer only reads it. Strokes build up in
    // b, which replaces the drawing at the end, after a cancel too.
    Bitmap b(source.width(), source.height());
    StrokePencilSketch(source, b, ctx);
    drawing = std::move(b);
}

void StrokePencilPreview(PreviewFrame& f, RenderContext& ctx) { StrokePencilSketch(f.S, f.R, ctx); }

void StrokePencilRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    StrokePencilSketch(R, P, region);
}

// ---- style 26, "Linear halftoning" -------------------------------------------------------------

Bitmap HalftoneTurned(const Bitmap& picture, int w, int h, RenderContext& ctx) {
    const int angle = ctx.settings.slot(1);
    Bitmap padded(picture.width() + 50, picture.height() + 50, kWhite);
    padded.draw(picture, 25, 25);
    const int pw = padded.width(), ph = padded.height();
    // Each copy spans the bands filled before it, and that is how the corners get picture content:
    // the top strip takes in the left band, the right strip the top band, and the bottom strip
    // both sides. Rectangles exclude their right and bottom edges, so no source overlaps its
    // target.
    padded.copyRect({0, 0, 25, ph - 1}, padded, {25, 0, 50, ph - 1});
    padded.copyRect({0, 0, pw - 1, 25}, padded, {0, 25, pw - 1, 50});
    padded.copyRect({pw - 25, 0, pw - 1, ph - 1}, padded, {pw - 50, 0, pw - 25, ph - 1});
    padded.copyRect({0, ph - 25, pw - 1, ph - 1}, padded, {0, ph - 50, pw - 1, ph - 25});

    // The bitmap serves twice: first it holds the turned photograph for HalftoneLines, then the
    // lines turned back upright. The lines run at the chosen angle because the picture, not the
    // line pattern, is turned.
    Bitmap turned;
    RotateWithProgress(padded, turned, angle, ctx);
    Bitmap lines(turned.width(), turned.height(), kWhite);
    HalftoneLines(turned, lines, ctx);
    RotateWithProgress(lines, turned, -angle, ctx);

    // The lines bitmap is no longer needed, so it is reused for the result. The negative offsets
    // centre the crop: 250 columns cut to 200 are drawn at -25, which drops the padding band on
    // the left.
    Bitmap b = std::move(lines);
    b.setSize(w, h);
    b.draw(turned, -((turned.width() - w) / 2), -((turned.height() - h) / 2));
    return b;
}

void HalftoneFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap b = HalftoneTurned(source, source.width(), source.height(), ctx);
    // Check points between the finishing passes; a stop keeps the picture as far as it got.
    if (!ctx.Poll()) {
        // A stop at the first check skips all three filters, one at the second only the
        // sharpening. Soften and texture below run in either case.
        SoftBlur(b);
        if (!ctx.Poll()) {
            Sharpen3x3(b);
            Sharpen3x3(b);
        }
    }
    drawing = std::move(b);
    SoftenAndTexture(drawing, drawing, ctx);
}

void HalftonePreview(PreviewFrame& f, RenderContext& ctx) {
    // The crop is fixed at 200 x 200 whatever the size of f.S, and f.R is set to the same size
    // before the soften step writes to it.
    Bitmap q = HalftoneTurned(f.S, 200, 200, ctx);
    SoftBlur(q);
    Sharpen3x3(q);
    Sharpen3x3(q);
    f.R.setSize(200, 200);
    SoftenAndTexture(q, f.R, ctx.settings);
}

void HalftoneRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    RenderContext region = RegionContext(ctx);
    // A region is sharpened once, not twice, and gets no soften or texture step. P takes over b
    // and with it R's size.
    Bitmap b = HalftoneTurned(R, R.width(), R.height(), region);
    SoftBlur(b);
    Sharpen3x3(b);
    P = std::move(b);
}

} // namespace limner
