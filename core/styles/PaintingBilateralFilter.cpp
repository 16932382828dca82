/*
 * Prepares the photo in src, copies it to dst and then works on dst alone. The block merger is
 * built from dst after the optional dabs, so the sweeps smooth the dabs too. Its result goes back
 * to dst before brightness, softening, sharpening and texture are applied in that order. A stop
 * leaves early and skips all later stages.
 */
#include "styles/PaintingBilateralFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/BlockMerging.h"

#include <algorithm>
#include <cstdint>

namespace limner {

namespace {

constexpr int kDabStyle = 5;

// Small ellipses in the colour found at their centre, lightened for tall dabs and darkened for
// wide ones. Fewer and smaller as the brush precision rises; larger on big drawings.
void ScatterDabs(Bitmap& dst, RenderContext& ctx) {
    const int w = dst.width(), h = dst.height();
    const int looseness = 255 - ctx.settings.slot(1);
    // With slot(1) at 105, looseness is 150; on a 1500 x 1500 drawing r is 150 / 75 + 3000 / 750 =
    // 6. The cap of 8 bounds the dabs on large drawings.
    const int r = std::min(looseness / 75 + (ctx.drawingWidth + ctx.drawingHeight) / 750, 8);
    // A 300 x 300 picture with looseness 150 gets 10 * 10 * 150 = 15000 dabs. A side under 30
    // pixels gives none, so the position draws below never see a tiny range.
    const std::int64_t count = std::int64_t(w / 30) * (h / 30) * looseness;
    Canvas canvas(dst);
    for (std::int64_t i = 0; i < count; ++i) {
        const int dw = ctx.rng.Random(r) + 1;
        const int dh = ctx.rng.Random(r) + 2;
        const int x = ctx.rng.Random(w - dw - 1);
        const int y = ctx.rng.Random(h - dh - 1);
        const Colour c = canvas.Pixel(x + (dw >> 1), y + (dh >> 1));
        // A dab 2 wide and 5 high is lightened by 6, one 5 wide and 2 high darkened by 6.
        const int lift = (dh - dw) * 2;
        const Colour dab = MakeColour(ClampByte(RedOf(c) + lift), ClampByte(GreenOf(c) + lift), ClampByte(BlueOf(c) + lift));
        canvas.setPen(dab);
        canvas.setBrush(dab);
        canvas.Ellipse(x, y, x + dw, y + dh);
    }
}

// Outside the live preview: messages, then whether to stop.
bool Interrupted(RenderContext& ctx) {
    if (!ctx.preview())
        ctx.Yield();
    return ctx.CancelRequested();
}

} // namespace

void PaintingBilateralFilter(Bitmap& src, Bitmap& dst, int pass, int passes, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    ctx.rng.setSeed(1969);
    const int w = src.width(), h = src.height();
    // This discards the old dst before src is read, so the two must be different bitmaps.
    dst = Bitmap(w, h);

    SoftBlur(src);
    AdjustSaturation(src, 15, &ctx);
    if (Interrupted(ctx))
        return;
    LocalSharpen(src, 25, ctx.sourceMeans, &ctx);
    if (Interrupted(ctx))
        return;
    dst = src;

    if (st.style == kDabStyle)
        ScatterDabs(dst, ctx);

    const int sweeps = st.slot(2);
    const int base = st.slot(0) - 25;
    {
        BlockMerger merger(dst);
        // The bound is inclusive: slot(2) = 4 gives five sweeps, with grid shifts 0, 1, 0, 1, 0.
        for (int k = 0; k <= sweeps; ++k) {
            // The preview runs all sweeps without a check point.
            if (!ctx.preview()) {
                ctx.ReportProgress(k, sweeps, pass, passes);
                ctx.Yield();
                if (ctx.CancelRequested()) {
                    // The sweeps reach dst only through writeBack, so a stop still delivers the
                    // merging done so far.
                    merger.writeBack(dst);
                    return;
                }
            }
            merger.sweep(k % 2, base);
        }
        merger.writeBack(dst);
    }

    // Brightness everywhere but row 0 and column 0.
    const int offset = st.slot(3) - 127;
    // One table serves all channels: slot(3) = 147 gives offset 20 and maps 100 to 120, while 127
    // changes nothing.
    std::uint8_t shift[256];
    for (int c = 0; c < 256; ++c)
        shift[c] = ClampByte(c + offset);
    for (int y = 1; y < h; ++y) {
        std::uint8_t* p = dst.row(y);
        for (int i = 3; i < 3 * w; ++i)
            p[i] = shift[p[i]];
    }

    if (st.soften)
        SoftBlur(dst);
    Sharpen3x3(dst);
    Sharpen3x3(dst);
    Sharpen3x3(dst);
    if (st.texture && !st.texturePicture.empty())
        ApplyPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
}

} // namespace limner
