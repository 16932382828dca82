/*
 * Draws pencil hatching by walking each row of the photo and reading a texture whose column
 * follows the brightness and whose row is kept until a random draw or an edge changes it. Edges
 * take a darkened copy of the left neighbour's colour instead. The order of the random draws is
 * part of the result, since inserting or removing one changes the strokes after it. Softening and
 * sharpening follow, with paper last so its grain is not sharpened. The filter reports as pass 2
 * of 3, between the two passes of RotateWithProgress.
 */
#include "styles/PencilSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/SoftenAndTexture.h"
#include "parameters/StyleSettings.h"
#include "styles/StylePictures.h"

#include <cstdlib>

namespace limner {

namespace {

// "Soften edges" variant: blurs only near-black (exactly 1) and near-white pixels, in scan order
// so later windows see the already blurred values.
void SelectiveSoften(Bitmap& dst) {
    const int w = dst.width(), h = dst.height();
    for (int y = 1; y < h - 1; ++y) {
        std::uint8_t* up = dst.row(y - 1);
        std::uint8_t* mid = dst.row(y);
        std::uint8_t* down = dst.row(y + 1);
        for (int x = 1; x < w - 1; ++x) {
            std::uint8_t* c = mid + x * 3;
            const int grey = (c[0] + c[1] + c[2]) / 3;
            // The mean is truncated, so 1 stands for channel sums 3 to 5, and 254 or more for sums
            // from 762. Pure black is left alone.
            if (grey != 1 && grey < 254)
                continue;
            for (int k = 0; k < 3; ++k) {
                const int o = x * 3 + k;
                const int sum = up[o - 3] + up[o] + up[o + 3] + mid[o - 3] + mid[o + 3] + down[o - 3] + down[o] +
                                down[o + 3];
                // The centre counts twice and the eight neighbours once, ten in all, so a flat
                // area keeps its value.
                c[k] = std::uint8_t((2 * c[k] + sum) / 10);
            }
        }
    }
}

// Paper texture of this style: the texture is tiled over its full size (x mod PW, y mod PH).
void PencilPaperTexture(Bitmap& dst, const Bitmap& paper, int strength) {
    const int pw = paper.width(), ph = paper.height();
    // An empty paper would make the modulo below divide by zero.
    if (pw == 0 || ph == 0)
        return;
    // f is the strength in tenths of 128. At strength 128 it is 10, so a texel of 128 changes
    // nothing, brighter texels darken the drawing and darker ones lighten it.
    const int f = (strength * 10) / 128;
    for (int y = 1; y < dst.height(); ++y) {
        std::uint8_t* d = dst.row(y);
        const std::uint8_t* p = paper.row(y % ph);
        for (int x = 1; x < dst.width(); ++x) {
            const std::uint8_t* t = p + (x % pw) * 3;
            std::uint8_t* c = d + x * 3;
            for (int k = 0; k < 3; ++k)
                c[k] = ClampByte(c[k] + strength - (t[k] * f) / 10);
        }
    }
}

} // namespace

void PencilSketchFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    Rng& rng = ctx.rng;
    rng.setSeed(1969);
    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);

    const StyleSettings& st = ctx.settings;
    const Bitmap& tex = PicturesOf(ctx).pencilTexture();
    const int th = tex.height();
    // Unlike t, which restarts on each row, flip carries over from one row to the next.
    bool flip = false;

    for (int i = 1; i <= h - 2; ++i) {
        if (ctx.state.busy)
            ctx.ReportProgress(i - 1, h - 3, 2, 3);
        if (!ctx.preview())
            ctx.Yield();
        if (ctx.CancelRequested())
            return;
        // Gives 1 to th - 2, keeping off the texture's first and last rows.
        int t = (i % (th - 2)) + 1;
        const std::uint8_t* above = src.row(i - 1);
        const std::uint8_t* here = src.row(i);
        const std::uint8_t* below = src.row(i + 1);
        std::uint8_t* out = dst.row(i - 1);
        for (int x = 1; x <= w - 2; ++x) {
            const std::uint8_t* p = here + x * 3;
            const std::uint8_t* pl = p - 3;            // (x-1, i)
            const std::uint8_t* pd = above + (x - 1) * 3; // (x-1, i-1)
            const std::uint8_t* pu = above + x * 3;       // (x, i-1)
            const std::uint8_t* pb = below + (x - 1) * 3; // (x-1, i+1)
            const int B = p[0], G = p[1], R = p[2];
            const int Bl = pl[0], Gl = pl[1], Rl = pl[2];
            const int L = (3 * R + 6 * G + B) / 10;

            // About 8 pixels in 100 jump to another texture row, which breaks the hatching into
            // separate strokes.
            if (rng.Random(100) >= 92) {
                t = rng.Random(th - 3) + 1;
                flip = rng.Random(100) > 50;
            }
            const int s1 = (std::abs(R - Rl) + std::abs(G - Gl) + std::abs(B - Bl) + std::abs(R - pd[2]) +
                            std::abs(G - pd[1]) + std::abs(B - pd[0])) / 4;
            const int s2 = (std::abs(R - pu[2]) + std::abs(G - pu[1]) + std::abs(B - pu[0]) + std::abs(R - pb[2]) +
                            std::abs(G - pb[1]) + std::abs(B - pb[0])) / 4;
            const int k = st.slot(2);
            std::uint8_t* o = out + (x - 1) * 3;

            // A difference in either direction pair is enough. New draws for t and flip make the
            // hatching start afresh beyond the line.
            if (s1 >= st.slot(0) || s2 >= st.slot(0)) {
                flip = rng.Random(100) > 50;
                t = rng.Random(th - 3) + 1;
                // With slot 1 at 100, s1 = 60 and s2 = 40 the shift is -200 + 255 - 100 = -45, so
                // a neighbour value of 120 becomes 75.
                const int shift = -2 * st.slot(1) + 255 - s1 - s2;
                const int rc = ClampByte(Rl + shift), gc = ClampByte(Gl + shift), bc = ClampByte(Bl + shift);
                // k is the percentage of colour kept: 0 gives grey, 100 the full colour.
                const int g = ((100 - k) * (rc + gc + bc)) / 3;
                o[0] = std::uint8_t((g + k * bc) / 100);
                o[2] = std::uint8_t((g + k * rc) / 100);
                o[1] = std::uint8_t((g + k * gc) / 100);
                continue;
            }
            const std::uint8_t* trow = tex.row(t);
            // Two texture columns stand for one brightness level: L = 120 reads from column 240
            // and L = 255 from column 510, so the texture must be wide enough for that.
            const int tb = trow[(2 * L + rng.Random(1)) * 3 + 0];
            const int tr = trow[(2 * L + rng.Random(1)) * 3 + 2];
            const int tg = trow[(2 * L + rng.Random(1)) * 3 + 1];
            const int T = (tb + tr + tg) / 3;
            const int rq = (Rl / 10) * 10, gq = (Gl / 10) * 10, bq = (Bl / 10) * 10;
            // A texel brighter than the pixel darkens it and a darker one lightens it. L = 120 and
            // T = 150 give -30 when slot 3 is at its neutral 127.
            int off = L - T + 2 * (st.slot(3) - 127);
            if (flip && !st.soften)
                off += L / 2;
            // Slot 4 adds contrast around L = 64, where the two terms cancel. At 32, a pixel with
            // L = 128 gains 32 and a black one loses 32.
            off = off + (st.slot(4) * L) / 64 - st.slot(4);
            const int m = (rq + gq + bq) / 3;
            const int mb = ClampByte(m + off);
            o[2] = std::uint8_t((ClampByte(rq + off) * k + (100 - k) * mb) / 100);
            o[1] = std::uint8_t((ClampByte(gq + off) * k + (100 - k) * mb) / 100);
            o[0] = std::uint8_t((ClampByte(bq + off) * k + (100 - k) * mb) / 100);
        }
    }

    if (st.soften)
        SelectiveSoften(dst);
    Sharpen3x3(dst);
    LocalSharpen(dst, 25, ctx.sourceMeans, &ctx);
    if (st.texture && !st.texturePicture.empty())
        PencilPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
}

void RotateWithProgress(const Bitmap& src, Bitmap& dst, int degrees, RenderContext& ctx) {
    RotateByAngle(src, dst, degrees, &ctx, degrees > 0 ? 1 : 3);
}

} // namespace limner
