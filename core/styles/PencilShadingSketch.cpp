/*
 * Turns a photo into pencil shading by converting each pixel to a tone and blending the two tiles
 * nearest to it. The optional contrast step rewrites src before anything is drawn, so the tones,
 * the gradients and the later tint all use the contrasted photo. Tinting precedes softening and
 * paper, which leaves the paper's own colour untinted.
 */
#include "styles/PencilShadingSketch.h"

#include "imaging/ColourHls.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/SketchSupport.h"
#include "styles/StylePictures.h"

#include <cstdlib>
#include <vector>

namespace limner {

namespace {

// The photograph's hue and saturation laid over the grey drawing's lightness, mixed in by k.
void TintWithPhoto(const Bitmap& photo, Bitmap& dst, int k) {
    for (int y = 0; y < dst.height(); ++y) {
        const std::uint8_t* s = photo.row(y);
        std::uint8_t* d = dst.row(y);
        for (int x = 0; x < dst.width(); ++x, s += 3, d += 3) {
            const Hls src = RgbToHls(s[2], s[1], s[0]);
            int sat = (src.saturation * 9) / 10;
            if (sat > 240)
                sat = 240;
            // Saturation fades in proportion below lightness 30, so near-black areas take little
            // colour: 180 at lightness 15 becomes 90.
            if (src.lightness < 30)
                sat = (sat * src.lightness) / 30;
            // Of the drawing only the lightness is read.
            int light = sat / 10 + RgbToHls(d[2], d[1], d[0]).lightness;
            if (light > 240)
                light = 240;
            const Rgb tint = HlsToRgb(src.hue, light, sat);
            // k runs from 0, drawing unchanged, to 255, tint alone. With k = 51, a drawing value
            // of 100 and a tint of 200 give (204 * 100 + 51 * 200) / 255 = 120.
            d[2] = std::uint8_t(((255 - k) * d[2] + k * tint.red) / 255);
            d[1] = std::uint8_t(((255 - k) * d[1] + k * tint.green) / 255);
            d[0] = std::uint8_t(((255 - k) * d[0] + k * tint.blue) / 255);
        }
    }
}

} // namespace

ShadingTiles CutShadingTiles(const RenderContext& ctx) {
    constexpr int kWidth = 256, kHeight = 205;
    const Bitmap& strip = PicturesOf(ctx).shadingTiles();
    ShadingTiles tiles;
    for (int k = 0; k < int(tiles.size()); ++k) {
        Bitmap& t = tiles[std::size_t(k)];
        t = Bitmap(kWidth, kHeight, kWhite);
        CopyImageTile(strip, t, kWidth, kHeight, k % 5, k / 5);
        if (k >= 2 && k <= 7)
            Sharpen3x3(t);
    }
    return tiles;
}

int ShadingPaperStrength(int strengthIndex) {
    switch (strengthIndex) {
    case 0: return 128;
    case 2: return 400;
    default: return 200;
    }
}

void PencilShadingSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    ctx.rng.setSeed(1969);
    ctx.ReportProgress(0, 1, 1, 3);
    const StyleSettings& st = ctx.settings;
    if (st.slot(2) > 0)
        TileContrast(src, st.slot(2), &ctx);
    ctx.ReportProgress(0, 1, 2, 3);

    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);
    const ShadingTiles tiles = CutShadingTiles(ctx);
    const int tw = tiles[0].width(), th = tiles[0].height();
    // Rows 10 and 11 of the lookup are white: tones past the lightest tile fade into the paper.
    const std::vector<std::uint8_t> white(std::size_t(tw) * 3, 255);

    const int threshold = st.slot(0), intensity = st.slot(1), shift = st.slot(3) - 128;
    for (int y = 0; y < h; ++y) {
        ctx.ReportProgress(y - 1, h - 2, 3, 3);
        if (!ctx.preview())
            ctx.Yield();
        if (ctx.CancelRequested())
            return;
        const std::uint8_t* tileRow[12];
        for (int k = 0; k < 10; ++k)
            tileRow[k] = tiles[std::size_t(k)].row(y % th);
        tileRow[10] = tileRow[11] = white.data();
        // Row 0 serves as its own upper neighbour, so its vertical differences are zero. Column 0
        // has no left neighbour and gets no gradient at all.
        const std::uint8_t* upper = src.row(y == 0 ? 0 : y - 1);
        const std::uint8_t* here = src.row(y);
        std::uint8_t* out = dst.row(y);
        for (int x = 0, tx = 0; x < w; ++x) {
            const std::uint8_t* p = here + x * 3;
            const int B = p[0], G = p[1], R = p[2];
            int g = 0;
            if (x > 0) {
                const std::uint8_t* u = upper + x * 3;
                const std::uint8_t* l = p - 3;
                g = (std::abs(u[2] - R) + std::abs(u[1] - G) + std::abs(u[0] - B) + std::abs(l[2] - R) +
                     std::abs(l[1] - G) + std::abs(l[0] - B)) / 2;
                // Weak gradients are dropped whole rather than reduced, so smooth areas keep their
                // plain tone; a value equal to the threshold still counts.
                if (g < threshold)
                    g = 0;
            }
            // Intensity 128 subtracts the gradient in full. A mean of 150 with g = 40, intensity
            // 64 and shift 0 gives 150 - 20 = 130.
            const int q = ClampByte((R + G + B) / 3 - (intensity * g) / 128 + shift);
            // Tiles stand 24 levels apart and r is the distance past tile n. For q = 130, n is 5
            // and r is 10, so tile 5 weighs 14/24 and tile 6 weighs 10/24. The largest q, 255,
            // gives n = 10, which is why the lookup needs twelve entries.
            const int n = q / 24, r = q - 24 * n;
            const std::uint8_t* first = tileRow[n] + tx * 3;
            const std::uint8_t* second = tileRow[n + 1] + tx * 3;
            std::uint8_t* o = out + x * 3;
            // Each product is truncated on its own, so a blend can lose one level: two white
            // pixels at r = 15 give 95 + 159 = 254.
            for (int c = 0; c < 3; ++c)
                o[c] = std::uint8_t(((24 - r) * first[c]) / 24 + (second[c] * r) / 24);
            if (++tx == tw)
                tx = 0;
        }
    }

    if (st.slot(4) > 0)
        TintWithPhoto(src, dst, st.slot(4));
    if (st.soften)
        SoftBlur(dst);
    if (st.texture)
        ApplyTiledPaper(dst, st.texturePicture, ShadingPaperStrength(st.textureStrength));
}

} // namespace limner
