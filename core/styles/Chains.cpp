/*
 * Maps a style index to its full-size, preview and region renderers, and holds the short renderers
 * of a few styles itself. A lookup goes through ChainOf, which checks the index and reads a table
 * built on first use; the three MethodOf functions then refuse a null entry, so a caller gets
 * either a callable pointer or an Error. The full-size renderers here leave their const source
 * alone and write to the drawing, while preview and region renderers may use their input picture
 * as a work buffer.
 */
#include "styles/Chains.h"

#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/MedianFilter.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "styles/OtherChains.h"
#include "styles/PaintingChainsA.h"
#include "styles/PaintingChainsB.h"
#include "styles/PaintingRecursiveFilter.h"
#include "styles/PencilSketch.h"
#include "styles/SketchChains.h"

#include <array>
#include <string>

namespace limner {

namespace {

// ---- style 0, "Pencil sketch 1" -------------------------------------------------------------

// Rotates by 40 degrees, hatches, rotates back and crops the centre to w x h.
Bitmap HatchedAndTurnedBack(const Bitmap& picture, int w, int h, RenderContext& ctx) {
    // The two bitmaps take turns: a holds the turned picture, b its hatching, a the hatching
    // turned back, and b at last the crop.
    Bitmap a, b;
    RotateWithProgress(picture, a, 40, ctx);
    PencilSketchFilter(a, b, ctx);
    RotateWithProgress(b, a, -40, ctx);
    b.setSize(w, h);
    // The negative offset centres the crop. If a is 301 wide and w is 200, the surplus 101 halves
    // to 50, so 50 columns fall away on the left and 51 on the right.
    b.draw(a, -((a.width() - w) / 2), -((a.height() - h) / 2));
    return b;
}

void PencilSketchFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    Bitmap b = HatchedAndTurnedBack(source, source.width(), source.height(), ctx);
    // Column 0 takes column 1, all rows but the last: the turned hatching leaves it unpainted.
    for (int y = 0; y + 1 < b.height() && b.width() > 1; ++y) {
        // Rows hold three bytes per pixel, so bytes 0 to 2 are column 0 and 3 to 5 column 1; the
        // width test in the loop keeps the latter inside the row.
        std::uint8_t* r = b.row(y);
        r[0] = r[3];
        r[1] = r[4];
        r[2] = r[5];
    }
    // A stop reported by Poll skips only the blur; the hatched picture still replaces the drawing.
    if (!ctx.Poll())
        SoftBlur(b);
    drawing = std::move(b);
}

// The crop is fixed at 200 x 200, and neither the column repair nor the blur of the full-size
// render follows.
void PencilSketchPreview(PreviewFrame& f, RenderContext& ctx) { f.R = HatchedAndTurnedBack(f.S, 200, 200, ctx); }

void PencilSketchRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) {
    Bitmap b = HatchedAndTurnedBack(R, R.width(), R.height(), ctx);
    SoftBlur(b);
    P = std::move(b);
}

// ---- style 4, "Painting 1 (recursive filter)" -------------------------------------------------

void PaintingFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    // The filter works from a private copy, so source stays unchanged whatever it does to its
    // input.
    Bitmap a = source;
    Bitmap b;
    PaintingRecursiveFilter(a, b, ctx);
    drawing = std::move(b);
}

void PaintingPreview(PreviewFrame& f, RenderContext& ctx) { PaintingRecursiveFilter(f.S, f.R, ctx); }

void PaintingRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { PaintingRecursiveFilter(R, P, ctx); }

// ---- style 7, "Painting 4 (recursive median filter)", made of primitives only ----------------

// Passes of a 3 x 3 median (5 x 5 on the sixth), sharpened twice and laid back onto the picture.
// With a context (a full-size render), a check point follows every pass.
void RecursiveMedianPasses(Bitmap& a, int passes, RenderContext* ctx) {
    // Each pass filters the result of the one before, which a carries along; a count of 0 leaves
    // the picture as it was.
    for (int k = 1; k <= passes; ++k) {
        Bitmap b = MedianFilter(a, k == 6 ? 5 : 3);
        Sharpen3x3(b);
        Sharpen3x3(b);
        a.draw(b, 0, 0);
        // Stopping keeps the passes done so far. The caller is not told and goes on with its
        // remaining steps on that picture.
        if (ctx && ctx->Poll())
            return;
    }
}

void Painting4FullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    Bitmap a = source;
    // Slot 2 is centred on 50, which gives 0; 70 gives 40 and 30 gives -40. Brightness below is
    // centred on 127 in the same way.
    AdjustSaturation(a, (st.slot(2) - 50) * 2, &ctx);
    AdjustBrightness(a, st.slot(3) - 127);
    ctx.ReportProgress(0, 100, 1, 1);
    RecursiveMedianPasses(a, st.slot(0), &ctx);
    // The means come from the context, not from a, which has already been changed by this point.
    if (st.slot(1) > 0)
        SelectiveContrast(a, st.slot(1), ctx.sourceMeans);
    Bitmap b;
    SoftenAndTexture(a, b, ctx);
    drawing = std::move(b);
    ctx.ReportProgress(101, 100, 1, 1);
}

void Painting4Preview(PreviewFrame& f, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    f.R.fillRect({0, 0, 200, 200}, kWhite);
    // Works directly in f.S and yields the same amounts as the full-size render: slot 70 gives 70
    // * 2 - 100 = 40.
    AdjustSaturation(f.S, st.slot(2) * 2 - 100, &ctx);
    AdjustBrightness(f.S, st.slot(3) - 127);
    // Without a context there are no check points, so a preview runs its full number of passes.
    RecursiveMedianPasses(f.S, st.slot(0), nullptr);
    if (st.slot(1) > 0)
        SelectiveContrast(f.S, st.slot(1), ctx.sourceMeans);
    SoftenAndTexture(f.S, f.R, st);
}

// ---- style 14, "Frame, texture and text only" --------------------------------------------------

void NoEffectFullSize(const Bitmap& source, Bitmap& drawing, RenderContext& ctx) {
    SoftenAndTexture(source, drawing, ctx);
}

void NoEffectPreview(PreviewFrame& f, RenderContext& ctx) {
    f.R.fillRect({0, 0, 200, 200}, kWhite);
    SoftenAndTexture(f.S, f.R, ctx.settings);
}

void NoEffectRegion(Bitmap& R, Bitmap& P, RenderContext& ctx) { SoftenAndTexture(R, P, ctx.settings); }

// One row per style index. Styles whose renderers are not built yet have empty rows.
const std::array<StyleChain, kStyleCount>& Table() {
    // The static local is filled once, by the lambda, on the first call; later calls return the
    // same array, so references to its rows stay valid while the program runs.
    static const std::array<StyleChain, kStyleCount> table = [] {
        std::array<StyleChain, kStyleCount> t{};
        t[0] = {PencilSketchFullSize, PencilSketchPreview, PencilSketchRegion, true};
        t[1] = {SobelFullSize, SobelPreview, SobelRegion, true};
        t[2] = {ColourSobelFullSize, ColourSobelPreview, ColourSobelRegion, true};
        t[3] = {PenAndInkFullSize, PenAndInkPreview, PenAndInkRegion, true};
        t[4] = {PaintingFullSize, PaintingPreview, PaintingRegion, true};
        t[5] = {Painting2FullSize, Painting2Preview, Painting2Region, false};
        t[6] = {Painting3FullSize, Painting3Preview, Painting3Region, true};
        t[7] = {Painting4FullSize, Painting4Preview, Painting4Region, true};
        t[8] = {WatercolourFullSize, WatercolourPreview, WatercolourRegion, true};
        t[9] = {OilPaintingFullSize, OilPaintingPreview, OilPaintingRegion, true};
        t[10] = {PixelationFullSize, PixelationPreview, PixelationRegion, false};
        t[11] = {ColouredDotsFullSize, ColouredDotsPreview, ColouredDotsRegion, false};
        t[12] = {VivifyFullSize, VivifyPreview, VivifyRegion, true};
        t[13] = {MergeFullSize, MergePreview, MergeRegion, false};
        t[14] = {NoEffectFullSize, NoEffectPreview, NoEffectRegion, false};
        t[15] = {BrushstrokesFullSize, BrushstrokesPreview, BrushstrokesRegion, false};
        t[16] = {OilPastelFullSize, OilPastelPreview, OilPastelRegion, true};
        t[17] = {CartoonFullSize, CartoonPreview, CartoonRegion, true};
        t[18] = {ColourInkFullSize, ColourInkPreview, ColourInkRegion, true};
        t[19] = {VintageFullSize, VintagePreview, VintageRegion, true};
        t[20] = {ExpressiveFullSize, ExpressivePreview, ExpressiveRegion, true};
        t[21] = {PenAndInk2FullSize, PenAndInk2Preview, PenAndInk2Region, true};
        t[22] = {EmergenceFullSize, EmergencePreview, EmergenceRegion, true};
        t[23] = {PencilShadingFullSize, PencilShadingPreview, PencilShadingRegion, true};
        t[24] = {StrokePencilFullSize, StrokePencilPreview, StrokePencilRegion, true};
        t[25] = {Emergence2FullSize, Emergence2Preview, Emergence2Region, true};
        t[26] = {HalftoneFullSize, HalftonePreview, HalftoneRegion, true};
        // This loop has the last word on centreFirst: rows 1, 2 and 16 are written as true above
        // and end up false, while the other listed rows are false already. Row 14 is not listed
        // and keeps the false from its own row.
        for (int s : {1, 2, 5, 10, 11, 13, 15, 16})
            t[std::size_t(s)].centreFirst = false;
        return t;
    }();
    return table;
}

// Expects an index that ChainOf has accepted, since it indexes the list texts without a check. The
// message counts styles from 1, so index 3 is reported as 4.
[[noreturn]] void NotAvailable(int style, const char* what) {
    throw Error("the style \"" + std::string(EnglishListRowTexts()[std::size_t(RowOfStyle(style))]) + "\" (" +
                std::to_string(style + 1) + ") is not available yet (" + what + ")");
}

} // namespace

const StyleChain& ChainOf(int style) {
    // Must come before the lookup, because the array's operator[] does not check its index. Index
    // -1 is reported as style 0.
    if (style < 0 || style >= kStyleCount)
        throw Error("unknown style number " + std::to_string(style + 1) + " (styles are 1.." +
                    std::to_string(kStyleCount) + ")");
    return Table()[std::size_t(style)];
}

FullSizeMethod FullSizeMethodOf(int style) {
    const StyleChain& c = ChainOf(style);
    // A bad index has already thrown in ChainOf, so only a valid style with a null entry gets
    // here; the result is never null.
    if (!c.fullSize)
        NotAvailable(style, "full-size render");
    return c.fullSize;
}

PreviewMethod PreviewMethodOf(int style) {
    const StyleChain& c = ChainOf(style);
    if (!c.preview)
        NotAvailable(style, "preview");
    return c.preview;
}

RegionMethod RegionMethodOf(int style) {
    const StyleChain& c = ChainOf(style);
    if (!c.region)
        NotAvailable(style, "manual brush");
    return c.region;
}

} // namespace limner
